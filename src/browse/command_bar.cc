/*
 * Runs a command bar as a menu and gives its outcome as a key, so that a screen handles a chosen
 * item and its shortcut key in one place.
 */
#include "browse/command_bar.h"

#include "tui/menu.h"
#include "tui/palette.h"

namespace varnelle {

KeyCode RunCommandBar(Context& ctx, const CommandBar& bar, int* item) {
  const MenuLayout layout{.top = bar.top,
                          .left = 2,
                          .perColumn = bar.perColumn,
                          .itemHeight = 1,
                          .itemWidth = bar.itemWidth,
                          .rowGap = 1,
                          .colGap = 3,
                          .cursorRow = 0,
                          .cursorCol = bar.cursorCol,
                          .hotKeys = bar.hotKeys,
                          .edgeExits = bar.edgeExits,
                          .exitKeys = bar.keys,
                          .highlightAttr = ctx.tui.palette.MainColours[ColourMenuHighlight]};
  KeyCode key = 0;
  RunMenu(ctx.tui, layout, item, &key);
  // Items count from 1: Enter on item 2 gives the second key, so bar.keys needs at least one entry
  // per item, in item order.
  if (key == keys::Enter) key = bar.keys[static_cast<size_t>(*item - 1)];
  return key;
}

}  // namespace varnelle
