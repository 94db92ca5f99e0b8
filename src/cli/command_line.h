// The command line of a tool: COMMAND, positional arguments and "--name
// value" options. An option's value is whatever follows its name, even when
// it looks like an option itself.
#ifndef VARNELLE_CLI_COMMAND_LINE_H_
#define VARNELLE_CLI_COMMAND_LINE_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace varnelle {

struct CommandLine {
  std::string command;
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;  // by name, without "--"

  // The first value of an option, or null when it was not given.
  const std::string* Option(const std::string& name) const;
};

// What a command accepts.
struct CommandSpec {
  const char* name;
  size_t positional;
  std::vector<std::string> options;
  std::vector<std::string> repeatable;  // options that may be given more than once
};

enum class ParseOutcome { kRun, kHelp, kUsage };

// Splits the arguments (without the program name). "--help" or "-h" where an
// option or argument is expected asks for the help. kUsage leaves the
// problem (UTF-8) in *problem.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine* line, std::string* problem);

// Checks the line against what its command accepts: false with the problem
// (UTF-8) when the count of arguments or an option does not fit.
bool FitsCommand(const CommandLine& line, const CommandSpec& spec, std::string* problem);

}  // namespace varnelle

#endif  // VARNELLE_CLI_COMMAND_LINE_H_
