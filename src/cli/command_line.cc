#include "cli/command_line.h"

#include <algorithm>

namespace varnelle {

const std::string* CommandLine::Option(const std::string& name) const {
  auto it = options.find(name);
  return it == options.end() ? nullptr : &it->second.front();
}

ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine* line, std::string* problem) {
  *line = CommandLine{};
  if (args.empty()) {
    *problem = "commande manquante.";
    return ParseOutcome::kUsage;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return ParseOutcome::kHelp;
    if (i == 0) {
      line->command = arg;
    } else if (arg.starts_with("--")) {
      if (i + 1 >= args.size()) {
        *problem = "valeur manquante pour " + arg + ".";
        return ParseOutcome::kUsage;
      }
      line->options[arg.substr(2)].push_back(args[++i]);
    } else {
      line->positional.push_back(arg);
    }
  }
  return ParseOutcome::kRun;
}

bool FitsCommand(const CommandLine& line, const CommandSpec& spec, std::string* problem) {
  const std::string& command = line.command;
  if (line.positional.size() != spec.positional) {
    *problem = "nombre d'arguments incorrect pour " + command + ".";
    return false;
  }
  auto listed = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const auto& [name, values] : line.options) {
    if (!listed(spec.options, name)) {
      *problem = "option inconnue pour " + command + " : --" + name;
      return false;
    }
    if (values.size() > 1 && !listed(spec.repeatable, name)) {
      *problem = "--" + name + " est donnée plusieurs fois.";
      return false;
    }
  }
  return true;
}

}  // namespace varnelle
