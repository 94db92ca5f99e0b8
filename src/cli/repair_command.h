// vkat repair: what a damaged catalogue still holds, copied into a new,
// sound catalogue. The damaged file is only read.
#ifndef VARNELLE_CLI_REPAIR_COMMAND_H_
#define VARNELLE_CLI_REPAIR_COMMAND_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

// The session names the damaged file; NEW is the second argument and must
// not exist yet. Prints every record kept and every range of bytes lost.
int RepairCommand(CatalogSession& damaged, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_REPAIR_COMMAND_H_
