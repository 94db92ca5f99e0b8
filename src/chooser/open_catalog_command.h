// Main-menu item O: a catalogue picked with the file chooser is opened.
#ifndef VARNELLE_CHOOSER_OPEN_CATALOG_COMMAND_H_
#define VARNELLE_CHOOSER_OPEN_CATALOG_COMMAND_H_

#include "context/after_command.h"
#include "context/context.h"

namespace varnelle {

AfterCommand OpenCatalogCommand(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_CHOOSER_OPEN_CATALOG_COMMAND_H_
