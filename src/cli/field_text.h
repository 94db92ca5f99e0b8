// A text given on the command line, or in a file to import, for a field of
// the program.
#ifndef VARNELLE_CLI_FIELD_TEXT_H_
#define VARNELLE_CLI_FIELD_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/cli_output.h"

namespace varnelle {

// Converts utf8 to the code-page-437 text of the field labelled label (code
// page 437), without its trailing spaces. Gives the problem (code page 437)
// when it cannot be a field of the program: malformed UTF-8, a character
// outside code page 437, a control character, more than maxLength
// characters; empty when it can.
std::string FieldProblem(std::string_view label, std::string_view utf8, size_t maxLength, std::string* out);

// FieldProblem's problem, if any, as a message; false then.
bool FieldText(std::string_view label, std::string_view utf8, size_t maxLength, const CliOutput& io,
               std::string* out);

}  // namespace varnelle

#endif  // VARNELLE_CLI_FIELD_TEXT_H_
