// The command-line parameters as the program takes them.
#ifndef VARNELLE_APP_PROGRAM_ARGUMENTS_H_
#define VARNELLE_APP_PROGRAM_ARGUMENTS_H_

#include <string>
#include <vector>

namespace varnelle {

// The parameters after the program's name, in code page 437: each one read
// as UTF-8, or kept byte for byte when it is not UTF-8 that code page 437
// can show.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

}  // namespace varnelle

#endif  // VARNELLE_APP_PROGRAM_ARGUMENTS_H_
