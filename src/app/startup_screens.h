// The full-screen drawings of the program shell: the title screen and the
// closing banner.
#ifndef VARNELLE_APP_STARTUP_SCREENS_H_
#define VARNELLE_APP_STARTUP_SCREENS_H_

#include "tui/tui.h"

namespace varnelle {

// The background, library screen 24, and a wait for any key.
void TitleScreen(Tui& tui);
// Rows 1-11 framed with the closing line; rows 12-25 cleared; cursor at 12, 1.
void ClosingBanner(Tui& tui);

}  // namespace varnelle

#endif  // VARNELLE_APP_STARTUP_SCREENS_H_
