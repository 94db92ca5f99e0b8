// vkat report: the paged report of every record, written by the program's
// own report code: code page 437 with CR LF and form feeds, or UTF-8.
#ifndef VARNELLE_CLI_REPORT_COMMAND_H_
#define VARNELLE_CLI_REPORT_COMMAND_H_

#include "cli/catalog_session.h"
#include "cli/command_line.h"

namespace varnelle {

// --kind sommaire|complet, [--order title|reference|category] (the
// browser's three orders, by title unless told), [-o OUT], [--utf8].
int ReportCommand(CatalogSession& session, const CommandLine& line);

}  // namespace varnelle

#endif  // VARNELLE_CLI_REPORT_COMMAND_H_
