/*
 * Creates an empty catalogue under the name already set in the session. The description is
 * validated before the disk is looked at, then a directory and an existing file are refused, each
 * with its own message, and only then does the store create the file.
 */
#include "cli/create_command.h"

#include <string>

#include "cli/field_text.h"
#include "text/cp437.h"

namespace varnelle {

namespace {
constexpr size_t kMaxCatalogueDescription = 40;

int RefuseExistingFile(const CliOutput& io) {
  io.Err("Ce fichier existe déjà ! Veuillez entrer un nom différent."_cp437);
  return kExitFailed;
}
}  // namespace

int CreateCommand(CatalogSession& session, const CommandLine& line) {
  const CliOutput& io = session.io();
  std::string description;
  if (const std::string* d = line.Option("description")) {
    if (!FieldText("Description", *d, kMaxCatalogueDescription, io, &description)) return kExitFailed;
  }
  // Set before CreateCatalogFile, which is handed no description and works on this same catalogue
  // object.
  session.catalog().entry.description = description;
  if (session.IsDirectory()) {
    io.Err(Cat(session.QuotedName(), " est un répertoire."_cp437));
    return kExitFailed;
  }
  if (session.Exists()) return RefuseExistingFile(io);
  // The look above misses a file made since, or a dangling link.
  bool nameTaken = false;
  if (session.store().CreateCatalogFile(&nameTaken) != StoreOk) {
    // Tells a name already taken from a disk error, so that the user gets the same message as from
    // the earlier look.
    if (nameTaken) return RefuseExistingFile(io);
    io.Err(Cat("Erreur disque pendant la création de "_cp437, session.QuotedName(), "."));
    io.Err("Opération annulée."_cp437);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace varnelle
