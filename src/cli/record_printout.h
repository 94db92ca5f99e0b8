// A record printed as the full report layout shows it.
#ifndef VARNELLE_CLI_RECORD_PRINTOUT_H_
#define VARNELLE_CLI_RECORD_PRINTOUT_H_

#include "catalog/record.h"
#include "cli/cli_output.h"

namespace varnelle {

void PrintRecord(const CliOutput& io, const CatalogRecord& record);

}  // namespace varnelle

#endif  // VARNELLE_CLI_RECORD_PRINTOUT_H_
