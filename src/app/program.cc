#include "app/program.h"

#include <cstdlib>
#include <utility>

#include "app/main_menu_commands.h"
#include "app/startup_screens.h"
#include "text/cp437.h"
#include "tui/video.h"

namespace varnelle {

Program::Program(Console& console, DosFiles& dos, PrinterFactory& printer, std::vector<std::string> args)
    : console_(console),
      dos_(dos),
      printer_(printer),
      args_(std::move(args)),
      keyboard_(screen_, console_),
      library_(dos_),
      tui_{screen_, keyboard_, library_, palette_},
      keywords_(heap_),
      storeScreens_(tui_),
      store_(catalog_, keywords_, dos_, heap_, storeScreens_.ui()),
      context_{tui_, editor_, catalog_, store_, keywords_, dos_, printer_, storeScreens_.ui()} {
  // A hang-up or a request to terminate commits the open catalogue first.
  console_.SetShutdownHook([this] { CommitOnExit(); });
}

void Program::StartUp() {
  keyboard_.ResetVideoMode();
  screen_.video = DetectVideo(console_.HasColours());
  ReadDisplaySwitches(args_, keyboard_, &screen_.video, &library_);
  InitLineEditor(editor_, keyboard_, screen_.video);
  // The block table and the current catalogue entry start empty with the
  // program object; the keyword index is emptied here.
  keywords_.ClearKeywordIndex();
}

void Program::Run() {
  StartUp();
  uint16_t opened = library_.OpenScreenLibrary(
      "QUINTAR.TSL", [this] {
        if (AskForLibraryDisk(keyboard_, library_) == LibraryDiskAnswer::kEndProgram) End();
      });
  if (opened != 0) {
    console_.WritePlainLine("");
    console_.WritePlainLine(
        "Une erreur s'est produite lors du chargement du fichier \"QUINTAR.TSL\"."_cp437);
    console_.WritePlainLine("Veuillez vous assurer que ce fichier se trouve dans le même répertoire "_cp437);
    console_.WritePlainLine("que Varnelle."_cp437);
    console_.WritePlainLine("");
    console_.Exit(screen_, 0);
  }
  library_.LoadPalette(&palette_);
  TitleScreen(tui_);
  MainMenu(context_, menu_, ProgramCommands());
  ClosingBanner(tui_);
  End();
}

void Program::End() {
  CommitOnExit();
  RestoreCursorShape(editor_, keyboard_);
  console_.Exit(screen_, 0);
  // Exit does not return, which g++ cannot see through the virtual call.
  std::abort();
}

void Program::CommitOnExit() {
  // Called back in the middle of an operation (a hang-up in a retry
  // dialog), the store would work on a half-made change: the file is left
  // as its last commit made it, which opens.
  if (catalog_.catalogOpen && !store_.OperationUnderWay()) store_.FlushCatalog();
}

}  // namespace varnelle
