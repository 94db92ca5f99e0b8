// What the interaction pieces (menus, message boxes, help, the line editor,
// scroll lists) work with: the screen, the keyboard, the screen library,
// the palette, and the state they keep for the whole run.
#ifndef VARNELLE_TUI_TUI_H_
#define VARNELLE_TUI_TUI_H_

#include <cstdint>
#include <string>

#include "platform/screen.h"
#include "tui/keyboard.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {

// The one message box that may be open: what it covers and where the
// cursor was, so that closing it puts the screen back as it was.
struct MessageBoxState {
  bool open = false;
  int boxColumn = 1;
  uint16_t savedCursor = 0x0101;
  ScreenImage saved;
};

// The one progress bar: where it grows, and the scale from units of work
// to half-cells.
struct ProgressState {
  int row = 1;
  int col = 1;
  int width = 0;
  double scale = 0.0;
  std::string title;  // named in the cancel question
  // What the last look at the keyboard saw of the work: the half-cells
  // drawn then (-1 before the first) and the units done.
  int lookedHalves = -1;
  int lookedDone = 0;
};

struct Tui {
  Tui(Screen& screen, Keyboard& keyboard, ScreenLibrary& library, Palette& palette)
      : screen(screen), keyboard(keyboard), library(library), palette(palette) {}

  Screen& screen;
  Keyboard& keyboard;
  ScreenLibrary& library;
  Palette& palette;

  MessageBoxState box;
  ProgressState progress;
  // The help bar reopens on the command last used; "S" (next page) at first.
  int helpItem = 2;
};

}  // namespace varnelle

#endif  // VARNELLE_TUI_TUI_H_
