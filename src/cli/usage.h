// vkat's help, whole and per command, and its answer to a wrong command
// line.
#ifndef VARNELLE_CLI_USAGE_H_
#define VARNELLE_CLI_USAGE_H_

#include <string>
#include <string_view>

#include "cli/cli_output.h"

namespace varnelle {

// The whole help (UTF-8).
std::string VkatHelp();

// The help of one command (UTF-8); empty for an unknown one.
std::string CommandHelp(std::string_view command);

// Prints the problem (UTF-8) and the help on the error stream; gives
// kExitUsage.
int Usage(const CliOutput& io, std::string_view problem);

}  // namespace varnelle

#endif  // VARNELLE_CLI_USAGE_H_
