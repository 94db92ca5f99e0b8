// The command line of a tool: COMMAND, positional arguments, "--name
// value" and "-o value" options and the command's flags ("-c", "--utf8"), which take no
// value. An option's value is whatever follows its name, even when it looks
// like an option itself.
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
  std::map<std::string, std::vector<std::string>> options;  // by name, without "--"; a flag's value is empty

  // The first value of an option, or null when it was not given.
  const std::string* Option(const std::string& name) const;
};

// What a command accepts.
struct CommandSpec {
  const char* name;
  size_t positional;
  std::vector<std::string> options;
  std::vector<std::string> repeatable;  // options that may be given more than once
  size_t optionalPositional = 0;        // arguments that may follow the required ones
  std::vector<std::string> flags;       // as written: "-c", "--utf8"
};

enum class ParseOutcome { kRun, kHelp, kUsage };

// Splits the arguments (without the program name). "--help" or "-h" where an
// option or argument is expected asks for the help. kUsage leaves the
// problem (UTF-8) in *problem.
// flags: the arguments, as written, that stand alone.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine* line, std::string* problem,
                              const std::vector<std::string>& flags = {});

// Checks the line against what its command accepts: false with the problem
// (UTF-8) when the count of arguments or an option does not fit.
bool FitsCommand(const CommandLine& line, const CommandSpec& spec, std::string* problem);

}  // namespace varnelle

#endif  // VARNELLE_CLI_COMMAND_LINE_H_
