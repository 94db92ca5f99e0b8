// vkat: the catalogue store from the command line. It goes through the same
// store code as the program, so what it writes the program reads, and the
// other way round. Text comes in and goes out as UTF-8.
#ifndef VARNELLE_CLI_VKAT_H_
#define VARNELLE_CLI_VKAT_H_

#include <string>
#include <vector>

#include "cli/cli_output.h"

namespace varnelle {

// Runs one command line (without the program name); gives the exit code.
int RunVkat(const std::vector<std::string>& args, const CliOutput& io);

}  // namespace varnelle

#endif  // VARNELLE_CLI_VKAT_H_
