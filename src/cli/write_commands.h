// vkat's changing commands: add a record, delete one.
#ifndef VARNELLE_CLI_WRITE_COMMANDS_H_
#define VARNELLE_CLI_WRITE_COMMANDS_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

// Prints the new record's slot.
int AddCommand(CatalogSession& session, const CommandLine& line);
int DeleteCommand(CatalogSession& session, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_WRITE_COMMANDS_H_
