// What the interaction pieces (menus, message boxes, help, the line editor,
// scroll lists) work with: the screen, the keyboard, the screen library,
// the palette, and the state they keep for the whole run.
#ifndef VARNELLE_TUI_TUI_H_
#define VARNELLE_TUI_TUI_H_

#include "platform/screen.h"
#include "tui/keyboard.h"
#include "tui/palette.h"
#include "tui/screen_library.h"

namespace varnelle {

struct Tui {
  Screen& screen;
  Keyboard& keyboard;
  ScreenLibrary& library;
  Palette& palette;
};

}  // namespace varnelle

#endif  // VARNELLE_TUI_TUI_H_
