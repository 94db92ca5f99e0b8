// The menu engine: every menu of the program, from the main menu's grid of
// boxed commands to the one-line command bars, is a grid of equally sized
// items drawn by the caller; the engine moves a highlight over it.
#ifndef VARNELLE_TUI_MENU_H_
#define VARNELLE_TUI_MENU_H_

#include <cstdint>
#include <string_view>

#include "platform/key_codes.h"
#include "tui/edge_exits.h"
#include "tui/keyboard.h"
#include "tui/tui.h"

namespace varnelle {

// Items are numbered down the grid columns from 1; item i lies in grid row
// (i - 1) mod perColumn and grid column (i - 1) div perColumn.
struct MenuLayout {
  int top = 1;  // screen row and column of item 1
  int left = 1;
  int perColumn = 1;  // items per grid column
  int itemHeight = 1;
  int itemWidth = 1;
  int rowGap = 0;  // empty rows between the items of a column
  int colGap = 0;  // empty columns between grid columns
  int cursorRow = 0;  // hardware cursor inside the highlighted item, 0-based
  int cursorCol = 0;
  // One upper-case hot key per item; a space marks an empty slot.
  std::string_view hotKeys;
  EdgeExits edgeExits{0, 0, 0, 0};
  KeyList exitKeys;
  uint8_t highlightAttr = 0x70;
};

// Runs the menu from *item until an exit key or an edge exit; leaves the
// last current item in *item and the key that ended the menu in *key. The
// screen is left as the caller drew it.
void RunMenu(Tui& tui, const MenuLayout& layout, int* item, KeyCode* key);

// Pieces the item chooser shares with the engine. A menu with nothing to
// highlight answers only to its exit keys: waits for one of them.
KeyCode ReadExitKey(Keyboard& keyboard, KeyList exitKeys);
// The item after current (cyclically, from 1) whose hot key is hot;
// current itself when no other item has it.
int NextItemWithHotKey(std::string_view hotKeys, int current, char hot);

}  // namespace varnelle

#endif  // VARNELLE_TUI_MENU_H_
