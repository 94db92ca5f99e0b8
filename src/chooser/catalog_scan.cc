#include "chooser/catalog_scan.h"

#include <algorithm>
#include <array>
#include <string>

#include "catalog/catalog.h"
#include "catalog/header_text.h"

namespace varnelle {
namespace {

constexpr std::string_view kExtension = ".KAT";
constexpr size_t kMaxDescription = 40;

// The description of a catalogue file; false when the file cannot be read
// or its header is not a catalogue's. A file shorter than the header reads
// as text all the same, as the listing reads it line by line.
bool ReadDescription(DosFiles& dos, const std::string& fullName, std::string* description) {
  FileHandle file = -1;
  if (dos.Open(fullName, OpenMode::kRead, &file) != dos::kOk) return false;
  std::array<char, kBlockCountOffset> start{};
  uint32_t done = 0;
  DosStatus status = dos.Read(file, start.data(), static_cast<uint32_t>(start.size()), &done);
  dos.Close(file);
  if (status != dos::kOk && status != dos::kReadPastEnd) return false;
  std::string_view text(start.data(), std::min<size_t>(done, start.size()));
  if (!IsCatalogHeader(text)) return false;
  *description = HeaderLines(text)[2].substr(0, kMaxDescription);
  return true;
}

}  // namespace

ScanResult ScanCatalogFiles(DosFiles& dos, std::string_view directory, std::vector<ListedCatalog>* found) {
  found->clear();
  std::string pattern(directory);
  pattern += "*";
  pattern += kExtension;
  FindData entry;
  DosStatus status = dos.FindFirst(pattern, &entry);
  if (status != dos::kOk && status != dos::kNoMoreFiles) return ScanResult::kNoDirectory;
  for (; status == dos::kOk && found->size() < kMaxListedCatalogs; status = dos.FindNext(&entry)) {
    if (entry.directory || entry.name.size() <= kExtension.size()) continue;
    ListedCatalog catalog;
    catalog.name = entry.name.substr(0, entry.name.size() - kExtension.size());
    if (ReadDescription(dos, std::string(directory) + entry.name, &catalog.description)) {
      found->push_back(std::move(catalog));
    }
  }
  // By character codes; names are unique within a directory.
  std::stable_sort(found->begin(), found->end(),
                   [](const ListedCatalog& a, const ListedCatalog& b) { return a.name < b.name; });
  return ScanResult::kListed;
}

}  // namespace varnelle
