// vkat search: the program's own searches from the shell, one line per
// record found (or their count with -c).
#ifndef VARNELLE_CLI_SEARCH_COMMAND_H_
#define VARNELLE_CLI_SEARCH_COMMAND_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

// FILE TEXT [--in title|authors|all], or FILE --keyword K [--keyword K]...
int SearchCommand(CatalogSession& session, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_SEARCH_COMMAND_H_
