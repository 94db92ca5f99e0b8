// vkat's help and its answer to a wrong command line.
#ifndef VARNELLE_CLI_USAGE_H_
#define VARNELLE_CLI_USAGE_H_

#include <string_view>

#include "cli/cli_output.h"

namespace varnelle {

// The help (UTF-8).
extern const std::string_view kVkatHelp;

// Prints the problem (UTF-8) and the help on the error stream; gives
// kExitUsage.
int Usage(const CliOutput& io, std::string_view problem);

}  // namespace varnelle

#endif  // VARNELLE_CLI_USAGE_H_
