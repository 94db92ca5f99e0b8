/*
 * Checks a catalogue and prints a report in three steps: the file is opened through the session's
 * DOS layer, walked by CheckCatalogFile into a CatalogCheck, and printed from that result alone.
 * The handle is closed before anything is printed. The exit code follows the verdict, so a script
 * can tell a sound file from a damaged one without reading the text.
 */
#include "cli/check_command.h"

#include <cstdint>
#include <string>

#include "catalog/catalog_check.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

namespace {

void PrintCheck(const CliOutput& io, const std::string& fileName, const CatalogCheck& check) {
  io.Out(Cat("Fichier : ", fileName, " (", IntToStr(static_cast<int32_t>(check.fileSize)), " octets)"));
  io.Out(Cat("Signature : ", check.headerLines[0]));
  io.Out(Cat("Produit : ", check.headerLines[1]));
  io.Out(Cat("Description : ", check.headerLines[2]));
  io.Out(Cat("Blocs annoncés : "_cp437, IntToStr(check.storedCount)));
  for (size_t i = 0; i < check.blocks.size(); ++i) {
    const CheckedBlock& b = check.blocks[i];
    const std::string_view state = b.state == SlotRecord ? "fiche" : "libre";
    // Merged is tested first, so a block both merged and taken back shows only as merged.
    const std::string_view use = b.use == BlockUse::kMerged ? " (réuni au précédent)"_cp437
                                 : b.takenBack                ? " (repris)"
                                                              : "";
    // Blocks are numbered from 1: blocks[0] prints as "Bloc 1".
    io.Out(Cat("Bloc ", IntToStr(static_cast<int32_t>(i + 1)), " : offset ",
               IntToStr(static_cast<int32_t>(b.offset)), ", ", IntToStr(static_cast<int32_t>(b.size)),
               " octets, ", state, use));
  }
  for (const std::string& problem : check.problems) io.Out(Cat("Anomalie : ", problem));
  for (const std::string& note : check.notes) io.Out(Cat("Information : ", note));
}

}  // namespace

int CheckCommand(CatalogSession& session) {
  const CliOutput& io = session.io();
  DosFiles& dos = session.dos();
  const std::string fileName = session.catalog().entry.FullName();
  // Openable has already written its message when it returns false.
  if (!session.Openable()) return kExitFailed;
  FileHandle file = -1;
  if (dos.Open(fileName, OpenMode::kRead, &file) != dos::kOk) {
    session.NotFound();
    return kExitFailed;
  }
  CatalogCheck check;
  DosStatus status = CheckCatalogFile(dos, file, &check);
  // Closed before the status is examined, so that the read error path releases the handle too.
  dos.Close(file);
  if (status != dos::kOk) {
    session.ReadError();
    return kExitFailed;
  }
  PrintCheck(io, fileName, check);
  if (check.Sound()) {
    io.Out("Catalogue sain.");
    return kExitOk;
  }
  io.Out(Cat("Catalogue endommagé : "_cp437, IntToStr(static_cast<int32_t>(check.problems.size())),
             " anomalie(s)."));
  return kExitFailed;
}

}  // namespace varnelle
