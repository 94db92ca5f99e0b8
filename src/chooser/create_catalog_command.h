// Main-menu item C: the dialog that creates a new, empty catalogue from a
// path and a description, and leaves it open.
#ifndef VARNELLE_CHOOSER_CREATE_CATALOG_COMMAND_H_
#define VARNELLE_CHOOSER_CREATE_CATALOG_COMMAND_H_

#include "context/after_command.h"
#include "context/context.h"

namespace varnelle {

// The bar reopens on the item last used (kept in the Tui).
AfterCommand CreateCatalogCommand(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_CHOOSER_CREATE_CATALOG_COMMAND_H_
