// The command line split into command, arguments and option values.
#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace varnelle {
namespace {

// A value that looks like an option, asks for help or is empty must still be stored as the value,
// and must not end the parse or open a second option.
TEST(CommandLineTest, ValuesAreTakenWhateverTheyLookLike) {
  struct Case {
    std::vector<std::string> args;
    std::string option;
    std::string value;
  };
  // The last case puts the option before the positional argument, and its value is a dash alone.
  const Case cases[] = {
      {{"add", "F", "--title", "-h"}, "title", "-h"},
      {{"add", "F", "--title", "--help"}, "title", "--help"},
      {{"add", "F", "--title", "--authors"}, "title", "--authors"},
      {{"add", "F", "--title", ""}, "title", ""},
      {{"add", "--title", "-", "F"}, "title", "-"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string problem;
    ASSERT_EQ(ParseOutcome::kRun, ParseCommandLine(c.args, &line, &problem)) << c.value;
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(nullptr, line.Option(c.option)) << c.value;
    EXPECT_EQ(c.value, *line.Option(c.option));
    EXPECT_EQ(std::vector<std::string>{"F"}, line.positional) << c.value;
    // With "--title --authors", a second entry here would mean the value had been read as an
    // option too.
    EXPECT_EQ(1u, line.options.size()) << c.value;
  }
}

// Help counts in the command's place, among the arguments and after a complete option; an option
// at the very end lacks its value.
TEST(CommandLineTest, HelpWhereAnArgumentIsExpectedAndProblems) {
  struct Case {
    std::vector<std::string> args;
    ParseOutcome outcome;
    std::string problem;
  };
  const Case cases[] = {
      {{"add", "F", "-h"}, ParseOutcome::kHelp, ""},
      {{"--help"}, ParseOutcome::kHelp, ""},
      {{"add", "F", "--title", "T", "--help"}, ParseOutcome::kHelp, ""},
      {{}, ParseOutcome::kUsage, "commande manquante."},
      {{"add", "F", "--title"}, ParseOutcome::kUsage, "valeur manquante pour --title."},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string problem;
    EXPECT_EQ(c.outcome, ParseCommandLine(c.args, &line, &problem)) << testing::PrintToString(c.args);
    // Help leaves the problem untouched, hence the empty string expected for it.
    EXPECT_EQ(c.problem, problem);
  }
}

TEST(CommandLineTest, FitsOnlyWhatTheCommandAccepts) {
  // One required argument, two options of which only "description" may repeat, no optional
  // argument and no flags.
  const CommandSpec spec{"add", 1, {"title", "description"}, {"description"}, 0, {}};
  struct Case {
    std::vector<std::string> args;
    std::string problem;  // empty: fits
  };
  const Case cases[] = {
      {{"add", "F", "--title", "T", "--description", "a", "--description", "b"}, ""},
      {{"add", "F", "G"}, "nombre d'arguments incorrect pour add."},
      {{"add", "F", "--cards", "M"}, "option inconnue pour add : --cards"},
      {{"add", "F", "--title", "T", "--title", "U"}, "--title est donnée plusieurs fois."},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string problem;
    // Each case has to parse first: unknown and repeated options are no concern of the parser,
    // only of FitsCommand.
    ASSERT_EQ(ParseOutcome::kRun, ParseCommandLine(c.args, &line, &problem));
    // An empty expected problem stands for true, so the result and the message are checked from
    // one field.
    EXPECT_EQ(c.problem.empty(), FitsCommand(line, spec, &problem)) << testing::PrintToString(c.args);
    EXPECT_EQ(c.problem, problem);
  }
}

}  // namespace
}  // namespace varnelle
