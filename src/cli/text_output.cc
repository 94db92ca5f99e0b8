#include "cli/text_output.h"

#include <cstdio>

#include "text/cp437.h"

namespace varnelle {

int WriteResult(const CommandLine& line, CatalogSession& session, std::string_view bytes) {
  const CliOutput& io = session.io();
  const std::string* path = line.Option("o");
  if (!path) {
    io.OutRaw(bytes);
    return kExitOk;
  }
  if (session.IsCatalogFile(*path)) {
    io.Err(Cat("Le fichier ", Echo(*path), " est le catalogue lui-même : il n'a pas été écrit."_cp437));
    return kExitFailed;
  }
  // Through stdio, as the input is read: the stream classes would bring
  // their locale set-up into every start of the tool.
  std::FILE* out = std::fopen(path->c_str(), "wb");
  bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    io.Err(Cat("Impossible d'écrire le fichier "_cp437, Echo(*path), "."));
    return kExitFailed;
  }
  return kExitOk;
}

bool ReadInput(const std::string& path, const CliOutput& io, std::string* bytes) {
  // Read through stdio, which reports a failed read (a directory, a device
  // error) instead of throwing as the stream buffers do.
  std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!in) {
    io.Err(Cat("Le fichier ", Echo(path), " est introuvable ou illisible."));
    return false;
  }
  bytes->clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, n);
  const bool failed = std::ferror(in) != 0;
  if (in != stdin) std::fclose(in);
  if (failed) {
    io.Err(Cat("Le fichier ", Echo(path), " n'a pu être lu."_cp437));
    return false;
  }
  return true;
}

}  // namespace varnelle
