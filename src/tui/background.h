// The screen behind the main menu and the information screen.
#ifndef VARNELLE_TUI_BACKGROUND_H_
#define VARNELLE_TUI_BACKGROUND_H_

#include "tui/tui.h"

namespace varnelle {

// A single frame over the whole screen, then library screen 9 on row 2.
void DrawBackground(Tui& tui);

}  // namespace varnelle

#endif  // VARNELLE_TUI_BACKGROUND_H_
