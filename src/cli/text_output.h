// A command's whole result, written to a file named by -o or else to the
// result stream, once it is complete.
#ifndef VARNELLE_CLI_TEXT_OUTPUT_H_
#define VARNELLE_CLI_TEXT_OUTPUT_H_

#include <string>
#include <string_view>

#include "cli/catalog_session.h"
#include "cli/cli_output.h"
#include "cli/command_line.h"

namespace varnelle {

// kExitOk, or kExitFailed after a message when the file cannot be written
// or is the session's catalogue.
int WriteResult(const CommandLine& line, CatalogSession& session, std::string_view bytes);

// The whole of a host file, or of the standard input for "-"; false after
// a message when it cannot be read.
bool ReadInput(const std::string& path, const CliOutput& io, std::string* bytes);

}  // namespace varnelle

#endif  // VARNELLE_CLI_TEXT_OUTPUT_H_
