// vkat export: every record, in block order, as CSV or JSON.
#ifndef VARNELLE_CLI_EXPORT_COMMAND_H_
#define VARNELLE_CLI_EXPORT_COMMAND_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

int ExportCommand(CatalogSession& session, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_EXPORT_COMMAND_H_
