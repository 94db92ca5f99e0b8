/*
 * Turns the open catalogue and the platform's disk and file sizes into ready-made screen texts.
 * The file size is read before the byte shares are built, because it gives them both their column
 * width and their percentage; a size that can't be read becomes a message and the other figures
 * are still filled in.
 */
#include "info/information_figures.h"

#include <cstdint>
#include <tuple>

#include "info/grouped_number.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {
namespace {

constexpr size_t kNameLineLength = 50;

// R or F grouped, padded to the file size's width, with its share of the
// file when the file size is known.
std::string ByteShare(int64_t bytes, size_t width, int64_t fileSize) {
  std::string line = PadLeft(GroupedNumber(bytes), static_cast<int>(width)) + " octets.";
  if (fileSize > 0) line += "  (" + std::to_string(RoundedPercent(bytes, fileSize)) + "%)";
  return line;
}

}  // namespace

std::pair<std::string, std::string> SplitFullName(std::string_view name) {
  if (name.size() <= kNameLineLength) return {std::string(name), ""};
  // With the last backslash at index 48 the first line takes 49 characters and the "+".
  size_t cut = name.substr(0, kNameLineLength).rfind('\\');
  // A name always holds "X:\" first; without a backslash it is cut at 50.
  size_t split = cut == std::string_view::npos ? kNameLineLength : cut + 1;
  return {std::string(name.substr(0, split)) + "+", std::string(name.substr(split))};
}

InformationFigures ComputeInformationFigures(const Catalog& catalog, DosFiles& dos) {
  InformationFigures figures;
  const CatalogEntry& entry = catalog.entry;
  std::tie(figures.nameLine1, figures.nameLine2) = SplitFullName(entry.FullName());

  // An empty directory gives a blank for the drive letter, so index 0 is not read.
  const char drive = static_cast<char>(UpCase(entry.directory.empty() ? ' ' : entry.directory[0]));
  const int64_t total = dos.DiskSize(entry.directory);
  if (total > 0) {
    const std::string grouped = GroupedNumber(total);
    figures.diskTotal = grouped + " octets au total sur le disque " + drive + ":";
    const int64_t free = dos.DiskFree(entry.directory);
    // Padded to the total's width so that the two numbers line up on the right.
    figures.diskFree = free > 0 ? PadLeft(GroupedNumber(free), static_cast<int>(grouped.size())) +
                                      " octets disponibles sur le disque."
                                : "Ce disque est plein !";
  } else {
    figures.diskTotal = "(impossible de déterminer la taille du disque)"_cp437;
  }

  figures.records = std::to_string(catalog.recordCount) + " fiches.";

  // Both fileSize and width stay 0 when the read fails, which makes ByteShare leave out the
  // percentage and the padding.
  uint32_t size = 0;
  int64_t fileSize = 0;
  size_t width = 0;
  if (dos.FileSize(catalog.file, &size) == dos::kOk) {
    fileSize = size;
    const std::string grouped = GroupedNumber(fileSize);
    width = grouped.size();
    figures.fileSize = grouped + " octets sur disque,";
  } else {
    figures.fileSize = "Erreur ! Impossible de lire la taille.";
  }

  int64_t recordBytes = kFirstBlockOffset;  // the header and the block count
  int64_t freeBytes = 0;
  for (int i = 1; i <= catalog.blockCount; ++i) {
    // Any state other than SlotRecord counts as free.
    const RecordSlot& slot = catalog.Slot(i);
    (slot.state == SlotRecord ? recordBytes : freeBytes) += slot.blockSize;
  }
  figures.recordBytes = ByteShare(recordBytes, width, fileSize);
  figures.freeBytes = ByteShare(freeBytes, width, fileSize);
  return figures;
}

}  // namespace varnelle
