// Main-menu command V: the view menu, from which every record is browsed
// in one of three orders or one of the four searches is started.
#ifndef VARNELLE_BROWSE_VIEW_MENU_H_
#define VARNELLE_BROWSE_VIEW_MENU_H_

#include "context/after_command.h"
#include "context/context.h"

namespace varnelle {

// Runs commands until Esc or item Q; the background is then drawn again.
AfterCommand ViewMenu(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_VIEW_MENU_H_
