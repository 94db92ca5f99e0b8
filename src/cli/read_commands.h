// vkat's reading commands: list (one line per record) and show (one whole
// record).
#ifndef VARNELLE_CLI_READ_COMMANDS_H_
#define VARNELLE_CLI_READ_COMMANDS_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

int ListCommand(CatalogSession& session);
int ShowCommand(CatalogSession& session, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_READ_COMMANDS_H_
