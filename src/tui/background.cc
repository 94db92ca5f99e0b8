/*
 * Paints the frame in the palette's background colour first, then the library screen, which lies
 * on top wherever they overlap.
 */
#include "tui/background.h"

#include "tui/library_entries.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {

void DrawBackground(Tui& tui) {
  const uint8_t background = tui.palette.MainColours[ColourBackground];
  DrawBox(tui.screen, 1, 1, 25, 80, background, background, FrameSingle);
  tui.library.ShowScreen(tui.screen, 2, 0, kBackgroundScreen);
}

}  // namespace varnelle
