/*
 * Blanks the dialog area with spaces on the palette's main background colour.
 */
#include "chooser/work_area.h"

#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {

void ClearWorkArea(Tui& tui) {
  FillRect(tui.screen, 10, 2, 15, 78, tui.palette.MainColours[ColourBackground], ' ');
}

}  // namespace varnelle
