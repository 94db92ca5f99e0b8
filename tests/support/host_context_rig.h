// A Context over the host file system, in a scratch directory that stands
// for the DOS current directory: for the screens that list, create and open
// catalogue files by their DOS names. The screen library stays in memory
// (tui_rig.h); every file call of the screens and the store passes through
// a fault injector.
#ifndef VARNELLE_TESTS_SUPPORT_HOST_CONTEXT_RIG_H_
#define VARNELLE_TESTS_SUPPORT_HOST_CONTEXT_RIG_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "catalog/header_text.h"
#include "platform/fault_injecting_dos_files.h"
#include "platform/host_dos_files.h"
#include "support/capturing_printer.h"
#include "support/context_wiring.h"
#include "support/tui_rig.h"

namespace varnelle {

// A host directory made for one test and removed with all it holds.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char name[] = "/tmp/vctxXXXXXX";
    root_ = mkdtemp(name);
  }
  ~ScratchDirectory() { std::filesystem::remove_all(root_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(std::string_view relative) const { return root_ + "/" + std::string(relative); }
  void Put(std::string_view relative, std::string_view bytes) const {
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }
  // The file's bytes; empty when it does not exist.
  std::string Get(std::string_view relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(std::string_view relative) const { return std::filesystem::exists(Path(relative)); }
  void MakeDirectory(std::string_view relative) const { std::filesystem::create_directories(Path(relative)); }

 private:
  std::string root_;
};

// The scratch directory and the host file calls in it, through a fault
// injector, made before the wiring that calls through them. What is written
// to "PRN" lands in spooled, never at the host's spooler.
struct ScratchFiles {
  ScratchDirectory scratch;
  PrintedJobs spooled;
  HostDosFiles host{Options(scratch, spooled)};
  FaultInjectingDosFiles files{host};

 private:
  static HostDosFilesOptions Options(const ScratchDirectory& scratch, PrintedJobs& spooled) {
    HostDosFilesOptions options;
    options.working_directory = scratch.root();
    options.printer = std::make_unique<CapturingPrinter>(spooled);
    return options;
  }
};

struct HostContextRig : TuiRig, ScratchFiles, ContextWiring {
  // Loads the program's own screen library.
  HostContextRig() : ContextWiring(tui, files) { Load(ProgramLibrary()); }

  // The scratch directory in DOS form ("C:\TMP\VCTX.AB12CD"), no backslash at its end.
  std::string DosRoot() const { return HostToDosPath(scratch.root()); }
};

// A whole catalogue file without blocks: the header text with the
// description, and a count of 0 (120 bytes).
inline std::string EmptyCatalogImage(std::string_view description) {
  std::string image = BuildHeaderText("Varnelle", description);
  image.append(2, '\0');
  return image;
}

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_HOST_CONTEXT_RIG_H_
