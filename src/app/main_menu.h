// The main menu: the program's one loop between commands, nine boxed items
// in a 3 x 3 grid.
#ifndef VARNELLE_APP_MAIN_MENU_H_
#define VARNELLE_APP_MAIN_MENU_H_

#include <functional>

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

// What the items run; an item whose function is empty runs nothing.
struct MainMenuCommands {
  std::function<bool()> catalogOpen;
  std::function<void()> create;
  std::function<void()> open;
  std::function<void()> merge;
  std::function<void()> newRecords;
  std::function<void()> view;
  std::function<void()> information;
  std::function<void()> titleScreen;
  // Redraws the screen behind the menu after new records and view.
  std::function<void()> drawBackground;
};

// Runs commands until the user quits (item Q, or Esc confirmed).
void MainMenu(Tui& tui, MainMenuState& state, const MainMenuCommands& commands);

}  // namespace varnelle

#endif  // VARNELLE_APP_MAIN_MENU_H_
