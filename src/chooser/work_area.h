// The part of the screen below the title band where the commands of the
// main menu draw their dialogs.
#ifndef VARNELLE_CHOOSER_WORK_AREA_H_
#define VARNELLE_CHOOSER_WORK_AREA_H_

#include "tui/tui.h"

namespace varnelle {

// Rows 10 to 24, columns 2 to 79, cleared to the background colour.
void ClearWorkArea(Tui& tui);

}  // namespace varnelle

#endif  // VARNELLE_CHOOSER_WORK_AREA_H_
