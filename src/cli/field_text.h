// A text given on the command line for a field of the program.
#ifndef VARNELLE_CLI_FIELD_TEXT_H_
#define VARNELLE_CLI_FIELD_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/cli_output.h"

namespace varnelle {

// Converts utf8 to the code-page-437 text of the field labelled label (code
// page 437), without its trailing spaces. False, after a message naming the
// field, when it cannot be a field of the program: malformed UTF-8, a
// character outside code page 437, a control character, more than maxLength
// characters.
bool FieldText(std::string_view label, std::string_view utf8, size_t maxLength, const CliOutput& io,
               std::string* out);

}  // namespace varnelle

#endif  // VARNELLE_CLI_FIELD_TEXT_H_
