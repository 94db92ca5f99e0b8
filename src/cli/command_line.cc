/*
 * Reads a command line in two passes. ParseCommandLine sorts the arguments by their form and needs
 * to know only which ones are flags; FitsCommand then holds the result against one command's
 * specification. Options are stored without their dashes, so both passes use FlagName to compare
 * names.
 */
#include "cli/command_line.h"

#include <algorithm>

namespace varnelle {

const std::string* CommandLine::Option(const std::string& name) const {
  auto it = options.find(name);
  // front() needs a non-empty list: the parser adds a value whenever it creates a name.
  return it == options.end() ? nullptr : &it->second.front();
}

namespace {

std::string FlagName(const std::string& written) {
  // "--utf8" gives "utf8" and "-c" gives "c".
  return written.substr(written.find_first_not_of('-'));
}

// "-o": a dash and one letter.
bool IsShortOption(const std::string& arg) {
  return arg.size() == 2 && arg[0] == '-' && ((arg[1] >= 'a' && arg[1] <= 'z') || (arg[1] >= 'A' && arg[1] <= 'Z'));
}

}  // namespace

ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine* line, std::string* problem,
                              const std::vector<std::string>& flags) {
  *line = CommandLine{};
  if (args.empty()) {
    *problem = "commande manquante.";
    return ParseOutcome::kUsage;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before the command is taken, so "--help" alone works. An option's value is skipped by
    // ++i below and never gets here.
    if (arg == "--help" || arg == "-h") return ParseOutcome::kHelp;
    if (i == 0) {
      line->command = arg;
    } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      line->options[FlagName(arg)].push_back("");
    } else if (arg.starts_with("--") || IsShortOption(arg)) {
      if (i + 1 >= args.size()) {
        *problem = "valeur manquante pour " + arg + ".";
        return ParseOutcome::kUsage;
      }
      line->options[FlagName(arg)].push_back(args[++i]);
    } else {
      // A lone "-" or "-5" lands here, being neither "--" nor a dash and a letter.
      line->positional.push_back(arg);
    }
  }
  return ParseOutcome::kRun;
}

bool FitsCommand(const CommandLine& line, const CommandSpec& spec, std::string* problem) {
  const std::string& command = line.command;
  if (line.positional.size() < spec.positional ||
      line.positional.size() > spec.positional + spec.optionalPositional) {
    *problem = "nombre d'arguments incorrect pour " + command + ".";
    return false;
  }
  auto listed = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const auto& option : line.options) {
    const std::string& name = option.first;
    const auto& values = option.second;
    // The specification writes flags with their dashes, the line holds them without.
    const bool flag = std::any_of(spec.flags.begin(), spec.flags.end(),
                                  [&](const std::string& written) { return FlagName(written) == name; });
    if (!listed(spec.options, name) && !flag) {
      *problem = "option inconnue pour " + command + " : " + (name.size() == 1 ? "-" : "--") + name;
      return false;
    }
    // Flags count too: one given twice has two empty values and is refused unless listed as
    // repeatable.
    if (values.size() > 1 && !listed(spec.repeatable, name)) {
      *problem = "--" + name + " est donnée plusieurs fois.";
      return false;
    }
  }
  return true;
}

}  // namespace varnelle
