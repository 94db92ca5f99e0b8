// The main menu: the program's one loop between commands, nine boxed items
// in a 3 x 3 grid.
#ifndef VARNELLE_APP_MAIN_MENU_H_
#define VARNELLE_APP_MAIN_MENU_H_

#include <functional>

#include "context/after_command.h"
#include "context/context.h"
#include "platform/key_codes.h"
#include "tui/tui.h"

namespace varnelle {

// Kept by the program for its whole run, so that the highlight comes back
// to the last command used.
struct MainMenuState {
  int item = 1;
  KeyCode lastKey = 0;
  bool drawn = false;
  bool quit = false;
};

// A command runs to its end and says what the menu must draw again.
using MainMenuCommand = std::function<AfterCommand(Context&)>;

// What the items run, every one set. Help and quit are the menu's own.
struct MainMenuCommands {
  MainMenuCommand create;
  MainMenuCommand open;
  MainMenuCommand merge;
  MainMenuCommand newRecords;
  MainMenuCommand view;
  MainMenuCommand information;
  MainMenuCommand titleScreen;
  // What AfterCommand::kRedrawBackground draws behind the menu.
  std::function<void(Tui&)> drawBackground;
};

// Runs commands until the user quits (item Q, or Esc confirmed). The items
// that work on a catalogue are refused while none is open.
void MainMenu(Context& ctx, MainMenuState& state, const MainMenuCommands& commands);

}  // namespace varnelle

#endif  // VARNELLE_APP_MAIN_MENU_H_
