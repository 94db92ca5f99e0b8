/*
 * Reads the damaged file into memory, has SalvageCatalogImage sort it into records and lost
 * ranges, reports both, then saves the records one by one into a new catalogue. The new name is
 * checked before the damaged file is read, and the new file is created only after the report.
 * Failures print their message where they occur and end the command with kExitFailed.
 */
#include "cli/repair_command.h"

#include <algorithm>
#include <string>

#include "catalog/catalog.h"
#include "cli/salvage_scan.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

namespace {

// No catalogue the store makes is larger: 2500 blocks, none above 32768
// bytes. What lies beyond is not read.
constexpr uint32_t kLargestCatalogue = kFirstBlockOffset + kMaxBlocks * kFreeMergeLimit;

std::string Num(uint32_t n) { return std::to_string(n); }

// The damaged file's bytes, up to kLargestCatalogue; *size is its whole
// size. False after the read error.
bool ReadDamaged(CatalogSession& damaged, std::string* image, uint32_t* size) {
  DosFiles& dos = damaged.dos();
  FileHandle file = -1;
  if (dos.Open(damaged.catalog().entry.FullName(), OpenMode::kRead, &file) != dos::kOk) {
    damaged.ReadError();
    return false;
  }
  // *size gets the full size before the image is cut to the limit; the difference is the tail that
  // RepairCommand counts as lost.
  bool read = dos.FileSize(file, size) == dos::kOk;
  if (read) {
    image->resize(std::min(*size, kLargestCatalogue));
    uint32_t done = 0;
    // A read that succeeds but gives fewer bytes than asked counts as a failure too, so the scan
    // never sees an image with an unfilled end.
    read = dos.Seek(file, 0) == dos::kOk && dos.Read(file, image->data(), static_cast<uint32_t>(image->size()),
                                                      &done) == dos::kOk && done == image->size();
  }
  // Reached whether the read succeeded or not, so the handle is closed either way.
  dos.Close(file);
  if (!read) damaged.ReadError();
  return read;
}

void Describe(const CliOutput& io, const Salvage& salvage, uint32_t fileSize, uint32_t scanned) {
  if (!salvage.headerSound) io.Out("En-tête non reconnu : la description du catalogue est perdue."_cp437);
  // Kept records and lost bytes in file order.
  size_t r = 0, l = 0;
  // Merges two lists, each taken to be sorted by offset: the next kept record goes first when no
  // lost range remains or when it starts before that range. With records at 120 and 230 and a loss
  // at 155, the lines come out as 120, 155, 230.
  while (r < salvage.records.size() || l < salvage.lost.size()) {
    if (l == salvage.lost.size() || (r < salvage.records.size() && salvage.records[r].offset < salvage.lost[l].from)) {
      const SalvagedRecord& kept = salvage.records[r++];
      io.Out(Cat("Gardé : fiche à l'offset "_cp437, Num(kept.offset), " (", Num(kept.size), " octets) : ",
                 kept.record.title));
    } else {
      const LostBytes& lost = salvage.lost[l++];
      // lost.to is the first byte after the range: from 155 to 230 prints as 155 to 229, 75 bytes.
      io.Out(Cat("Perdu : offset ", Num(lost.from), " à "_cp437, Num(lost.to - 1), " (", Num(lost.to - lost.from),
                 " octets)."));
    }
  }
  // The tail never read is in no list of the salvage. A file of 81920130 bytes scanned up to
  // 81920120 loses offsets 81920120 to 81920129.
  if (fileSize > scanned) {
    io.Out(Cat("Perdu : offset ", Num(scanned), " à "_cp437, Num(fileSize - 1), " (", Num(fileSize - scanned),
               " octets), au-delà de la taille d'un catalogue."_cp437));
  }
}

int RefuseTakenName(const CliOutput& io, const CatalogSession& repaired) {
  io.Err(Cat("Le fichier ", repaired.QuotedName(), " existe déjà : la copie se fait dans un nouveau fichier."_cp437));
  return kExitFailed;
}

}  // namespace

int RepairCommand(CatalogSession& damaged, const CommandLine& line) {
  const CliOutput& io = damaged.io();
  CatalogSession repaired(io);
  if (!repaired.SetFile(line.positional[1])) return kExitFailed;
  if (repaired.IsDirectory()) {
    io.Err(Cat(repaired.QuotedName(), " est un répertoire."_cp437));
    return kExitFailed;
  }
  // Refused before the damaged file is read, so a taken name costs no scan and prints no report.
  if (repaired.Exists()) return RefuseTakenName(io, repaired);
  if (!damaged.Openable()) return kExitFailed;
  std::string image;
  uint32_t fileSize = 0;
  if (!ReadDamaged(damaged, &image, &fileSize)) return kExitFailed;

  const Salvage salvage = SalvageCatalogImage(image);
  Describe(io, salvage, fileSize, static_cast<uint32_t>(image.size()));

  repaired.catalog().entry.description = salvage.description;
  CatalogStore& store = repaired.store();
  // The name may have been taken since (or be a link to nothing): the
  // creation refuses it rather than write through it.
  bool nameTaken = false;
  // nameTaken separates a name taken in the meantime, which gets the same message as the check
  // above, from a disk error.
  if (store.CreateCatalogFile(&nameTaken) != StoreOk) {
    if (nameTaken) return RefuseTakenName(io, repaired);
    io.Err(Cat("Erreur disque pendant la création de "_cp437, repaired.QuotedName(), "."));
    return kExitFailed;
  }
  size_t copied = 0;
  for (const SalvagedRecord& kept : salvage.records) {
    // The first failed save ends the copy. The new file stays with the records saved so far, and
    // the message tells how many.
    if (StoreStatus saved = store.SaveRecord(kept.record); saved != StoreOk) {
      store.ShowStoreError(saved);
      io.Err(Cat(IntToStr(static_cast<int32_t>(copied)), " fiche(s) recopiée(s) avant l'erreur."_cp437));
      return kExitFailed;
    }
    // Done after the save has succeeded, so a record that could not be written does not enter the
    // index.
    repaired.index().UpdateKeywordIndex("", kept.record.keywords);
    ++copied;
  }
  // The unread tail, then the ranges lost within the image. The image is never longer than the
  // file, so the subtraction cannot go below zero.
  uint64_t lostBytes = fileSize - image.size();
  for (const LostBytes& lost : salvage.lost) lostBytes += lost.to - lost.from;
  io.Out(Cat(IntToStr(static_cast<int32_t>(copied)), " fiche(s) recopiée(s) dans "_cp437, repaired.QuotedName(), ", ",
             std::to_string(lostBytes), " octet(s) perdu(s)."));
  // Lost bytes do not make the command fail: the result is kExitOk once every salvaged record is
  // copied, even if there were none.
  return kExitOk;
}

}  // namespace varnelle
