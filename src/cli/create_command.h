// vkat create: a new, empty catalogue.
#ifndef VARNELLE_CLI_CREATE_COMMAND_H_
#define VARNELLE_CLI_CREATE_COMMAND_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

int CreateCommand(CatalogSession& session, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_CREATE_COMMAND_H_
