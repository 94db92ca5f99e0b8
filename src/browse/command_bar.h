// The one-line command bars of the browse screens: items side by side
// from column 2, each standing for a key of the screen's key list.
#ifndef VARNELLE_BROWSE_COMMAND_BAR_H_
#define VARNELLE_BROWSE_COMMAND_BAR_H_

#include <string_view>

#include "context/context.h"
#include "platform/key_codes.h"
#include "tui/edge_exits.h"
#include "tui/keyboard.h"

namespace varnelle {

struct CommandBar {
  int top = 1;        // screen row of item 1
  int perColumn = 1;  // items per column: 1 for a single row
  int itemWidth = 1;
  int cursorCol = 0;  // the hot key's place in the item, 0-based
  std::string_view hotKeys;
  EdgeExits edgeExits{0, 0, 0, 0};
  KeyList keys;  // the exit keys; item i stands for the i-th
};

// Runs the bar from *item; Enter becomes the key of the chosen item.
KeyCode RunCommandBar(Context& ctx, const CommandBar& bar, int* item);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_COMMAND_BAR_H_
