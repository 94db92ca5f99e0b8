/*
 * Takes one command line from its arguments to an exit code. The first argument is looked up in a
 * table of what each command accepts; the line is parsed and checked against that entry, and one
 * that fails gets the help and the usage code before a session exists. Only then is the file named
 * by the first positional argument set on a session and the command run. Last, a result that did
 * not reach the output stream turns a reading command's success into a failure.
 */
#include "cli/vkat.h"

#include "cli/catalog_session.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/create_command.h"
#include "cli/export_command.h"
#include "cli/import_command.h"
#include "cli/read_commands.h"
#include "cli/repair_command.h"
#include "cli/report_command.h"
#include "cli/search_command.h"
#include "cli/usage.h"
#include "cli/write_commands.h"
#include "text/cp437.h"

namespace varnelle {

namespace {

enum class Command { kCreate, kCheck, kList, kShow, kAdd, kDelete, kExport, kImport, kSearch, kRepair, kReport };

struct CommandEntry {
  Command command;
  CommandSpec spec;
};

// Built on the first call and never changed, so the pointers FindCommand gives into it stay valid.
// The number after the name counts the arguments a command must have, the file included: show has
// 2, the file and the slot.
const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands = {
      {Command::kCreate, {"create", 1, {"description"}, {}, 0, {}}},
      {Command::kCheck, {"check", 1, {}, {}, 0, {}}},
      {Command::kList, {"list", 1, {}, {}, 0, {}}},
      {Command::kShow, {"show", 2, {}, {}, 0, {}}},
      {Command::kAdd,
       {"add",
        1,
        {"title", "authors", "reference", "publisher", "category", "keywords", "dos", "memory", "hardware", "cards",
         "description"},
        {"description"},
        0,
        {}}},
      {Command::kDelete, {"delete", 2, {}, {}, 0, {}}},
      {Command::kExport, {"export", 1, {"format", "o"}, {}, 0, {}}},
      {Command::kImport, {"import", 2, {"format"}, {}, 0, {}}},
      {Command::kRepair, {"repair", 2, {}, {}, 0, {}}},
      {Command::kReport, {"report", 1, {"kind", "order", "o"}, {}, 0, {"--utf8"}}},
      {Command::kSearch, {"search", 1, {"in", "keyword"}, {"keyword"}, 1, {"-c"}}},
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
    case Command::kExport: return ExportCommand(session, line);
    case Command::kImport: return ImportCommand(session, line);
    case Command::kSearch: return SearchCommand(session, line);
    case Command::kRepair: return RepairCommand(session, line);
    case Command::kReport: return ReportCommand(session, line);
  }
  return kExitFailed;
}

// Decides whether lost output fails the command. Whatever is not listed counts as writing, create
// and repair included, and keeps its own exit code.
bool OnlyReads(Command command) {
  switch (command) {
    case Command::kCheck:
    case Command::kList:
    case Command::kShow:
    case Command::kExport:
    case Command::kSearch:
    case Command::kReport: return true;
    default: return false;
  }
}

const CommandEntry* FindCommand(const std::string& name) {
  for (const CommandEntry& c : Commands()) {
    if (name == c.spec.name) return &c;
  }
  return nullptr;
}

// What the command needs beyond what FitsCommand checks: empty when the
// line is whole.
std::string MissingPart(const CommandEntry& entry, const CommandLine& line) {
  // Only presence is checked: a title of spaces passes here and is refused by the add itself with
  // exit 1.
  if (entry.command == Command::kAdd && !line.Option("title")) return "add demande --title.";
  if (entry.command == Command::kExport || entry.command == Command::kImport) {
    const std::string* format = line.Option("format");
    // The null test comes first, as the value is read right after it. Case counts, so CSV in
    // capitals is refused.
    if (!format || (*format != "csv" && *format != "json")) return line.command + " demande --format csv ou json.";
  }
  return {};
}

}  // namespace

int RunVkat(const std::vector<std::string>& args, const CliOutput& io) {
  // Looked up before parsing because the parser is given the command's flags. An unknown name is
  // not refused yet: with a request for help it still gets the whole help.
  const CommandEntry* found = args.empty() ? nullptr : FindCommand(args[0]);
  CommandLine line;
  std::string problem;
  switch (ParseCommandLine(args, &line, &problem, found ? found->spec.flags : std::vector<std::string>{})) {
    case ParseOutcome::kHelp:
      io.OutRaw(found ? CommandHelp(found->spec.name) : VkatHelp());
      return kExitOk;
    case ParseOutcome::kUsage:
      return Usage(io, problem);
    case ParseOutcome::kRun:
      break;
  }
  if (!found) return Usage(io, "commande inconnue : " + line.command);
  if (!FitsCommand(line, found->spec, &problem)) return Usage(io, problem);
  if (std::string missing = MissingPart(*found, line); !missing.empty()) return Usage(io, missing);
  CatalogSession session(io);
  if (!session.SetFile(line.positional[0])) return kExitFailed;
  int code = RunCommand(found->command, session, line);
  // Asked only after the command has written everything, since buffered text may fail as late as
  // the flush. An add that cannot print its slot still exits 0.
  if (!io.OutDelivered()) {
    io.Err("Impossible d'écrire la sortie."_cp437);
    // A reading command's result is all it does; a change made stands.
    if (OnlyReads(found->command)) code = kExitFailed;
  }
  return code;
}

}  // namespace varnelle
