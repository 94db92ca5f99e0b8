#include "cli/vkat.h"

#include "cli/catalog_session.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/create_command.h"
#include "cli/read_commands.h"
#include "cli/usage.h"
#include "cli/write_commands.h"

namespace varnelle {

namespace {

enum class Command { kCreate, kCheck, kList, kShow, kAdd, kDelete };

struct CommandEntry {
  Command command;
  CommandSpec spec;
};

const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands = {
      {Command::kCreate, {"create", 1, {"description"}, {}}},
      {Command::kCheck, {"check", 1, {}, {}}},
      {Command::kList, {"list", 1, {}, {}}},
      {Command::kShow, {"show", 2, {}, {}}},
      {Command::kAdd,
       {"add",
        1,
        {"title", "authors", "reference", "publisher", "category", "keywords", "dos", "memory", "hardware", "cards",
         "description"},
        {"description"}}},
      {Command::kDelete, {"delete", 2, {}, {}}},
  };
  return commands;
}

int RunCommand(Command command, CatalogSession& session, const CommandLine& line) {
  switch (command) {
    case Command::kCreate: return CreateCommand(session, line);
    case Command::kCheck: return CheckCommand(session);
    case Command::kList: return ListCommand(session);
    case Command::kShow: return ShowCommand(session, line);
    case Command::kAdd: return AddCommand(session, line);
    case Command::kDelete: return DeleteCommand(session, line);
  }
  return kExitFailed;
}

}  // namespace

int RunVkat(const std::vector<std::string>& args, const CliOutput& io) {
  CommandLine line;
  std::string problem;
  switch (ParseCommandLine(args, &line, &problem)) {
    case ParseOutcome::kHelp:
      io.OutRaw(kVkatHelp);
      return kExitOk;
    case ParseOutcome::kUsage:
      return Usage(io, problem);
    case ParseOutcome::kRun:
      break;
  }
  const CommandEntry* found = nullptr;
  for (const CommandEntry& c : Commands()) {
    if (line.command == c.spec.name) found = &c;
  }
  if (!found) return Usage(io, "commande inconnue : " + line.command);
  if (!FitsCommand(line, found->spec, &problem)) return Usage(io, problem);
  if (found->command == Command::kAdd && !line.Option("title")) return Usage(io, "add demande --title.");
  CatalogSession session(io);
  if (!session.SetFile(line.positional[0])) return kExitFailed;
  return RunCommand(found->command, session, line);
}

}  // namespace varnelle
