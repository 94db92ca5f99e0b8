// vkat import: records from a CSV or JSON file, every row checked before
// the first is saved.
#ifndef VARNELLE_CLI_IMPORT_COMMAND_H_
#define VARNELLE_CLI_IMPORT_COMMAND_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

// INPUT is the second argument ("-" for the standard input). Every problem
// is told as "INPUT:line: message"; if there is one, nothing is written.
int ImportCommand(CatalogSession& session, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_IMPORT_COMMAND_H_
