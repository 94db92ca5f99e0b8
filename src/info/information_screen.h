// The catalogue information screen: where the open catalogue lives, the room
// on its disk, its records and free space, and its description to edit.
#ifndef VARNELLE_INFO_INFORMATION_SCREEN_H_
#define VARNELLE_INFO_INFORMATION_SCREEN_H_

#include "context/after_command.h"
#include "context/context.h"

namespace varnelle {

// Main-menu item I. F4 writes the header when the description changed; Esc
// drops the change. The menu draws the background again.
AfterCommand InformationScreen(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_INFO_INFORMATION_SCREEN_H_
