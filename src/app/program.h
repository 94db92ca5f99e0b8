// The program object: everything the program keeps for its whole run, and
// the main line from start-up to the closing banner.
#ifndef VARNELLE_APP_PROGRAM_H_
#define VARNELLE_APP_PROGRAM_H_

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/store.h"
#include "context/context.h"
#include "context/store_screens.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/heap.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/tui.h"

namespace varnelle {

class Program {
 public:
  // printer: where "PRN" prints for the screens. args: the command-line
  // parameters after the program name, in code page 437.
  Program(Console& console, DosFiles& dos, PrinterFactory& printer, std::vector<std::string> args);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs the program to its end; always ends through the console with 0.
  [[noreturn]] void Run();

  Screen& screen() { return screen_; }
  Heap& heap() { return heap_; }
  Tui& tui() { return tui_; }
  Catalog& catalog() { return catalog_; }
  CatalogStore& store() { return store_; }
  Context& context() { return context_; }

 private:
  void StartUp();
  // Every way out of the program once it is running: commits the open
  // catalogue, then ends through the console with 0.
  [[noreturn]] void End();
  // Commits the open catalogue, unless a store operation is under way.
  void CommitOnExit();

  Console& console_;
  DosFiles& dos_;
  PrinterFactory& printer_;
  std::vector<std::string> args_;
  Screen screen_;
  Heap heap_;
  Keyboard keyboard_;
  ScreenLibrary library_;
  Palette palette_;
  Tui tui_;
  EditorState editor_;
  MainMenuState menu_;
  Catalog catalog_;
  KeywordIndex keywords_;
  StoreScreens storeScreens_;
  CatalogStore store_;
  Context context_;
};

}  // namespace varnelle

#endif  // VARNELLE_APP_PROGRAM_H_
