// vkat's commands run as the tool runs them, on files in a scratch folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "cli/cli_output.h"
#include "cli/vkat.h"
#include "support/vkat_rig.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

TEST_F(VkatTest, AnOptionValueThatLooksLikeAnOptionIsStored) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "-h", "--authors", "--help"})) << err_;
  EXPECT_EQ("1\n", out_);
  ASSERT_EQ(0, Run({"show", Path("CAT.KAT"), "1"})) << err_;
  EXPECT_NE(std::string::npos, out_.find("      Titre:  -h\n")) << out_;
  EXPECT_NE(std::string::npos, out_.find("     Auteur:  --help\n")) << out_;
}

// Each refused add names what is wrong and leaves the file as it was.
TEST_F(VkatTest, RefusedFieldsNameTheArgumentAndChangeNothing) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  const std::string before = Bytes("CAT.KAT");
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  const Case cases[] = {
      {{"--title", "\xC1\x81"}, "Le champ Titre n'est pas un texte UTF-8 valide : \"??\"."},
      {{"--title", "T", "--authors", "Zo\xE9"}, "Le champ Auteur n'est pas un texte UTF-8 valide : \"Zo?\"."},
      {{"--title", "T", "--description", "a", "--description", "\xED\xA0\x80"},
       "Le champ Description n'est pas un texte UTF-8 valide"},
      {{"--title", "Prix en €"}, "Le champ Titre contient un caractère qui n'existe pas dans la page de code 437"},
      {{"--title", std::string(61, 'x') + "   "}, "Le champ Titre dépasse 60 caractères (61)."},
      {{"--title", "T", "--category", "4294967297/1"}, "Catégorie inconnue : 4294967297/1"},
      {{"--title", "T", "--category", "1/4294967297"}, "Catégorie inconnue"},
      {{"--title", "T", "--category", "257/1"}, "Catégorie inconnue"},
      {{"--title", "T", "--category", "1/-1"}, "Catégorie inconnue"},
      {{"--title", "T", "--category", "+1/1"}, "Catégorie inconnue"},
      {{"--title", "T", "--category", "1/"}, "Catégorie inconnue"},
      {{"--title", "T", "--category", "2/16"}, "Catégorie inconnue"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"add", Path("CAT.KAT")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(1, Run(args)) << c.message;
    EXPECT_NE(std::string::npos, err_.find(c.message)) << err_;
    EXPECT_EQ(before, Bytes("CAT.KAT")) << c.message;
  }
}

TEST_F(VkatTest, TrailingSpacesDoNotCountAndCategoriesReadInFull) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  const std::string title(60, 't');
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", title + "     ", "--category", "004/012"})) << err_;
  ASSERT_EQ(0, Run({"list", Path("CAT.KAT")})) << err_;
  EXPECT_EQ("1\t" + title + "\t\tUtilitaires:  Virus\n", out_);
}

TEST_F(VkatTest, AFileThatCannotBeACatalogueIsCalledWhatItIs) {
  fs::create_directory(dir_ / "SUB");
  std::ofstream(Path("EMPTY.KAT"));
  ASSERT_EQ(0, ::mkfifo(Path("PIPE.KAT").c_str(), 0600));
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {Path("SUB"), "\"SUB\" est un répertoire, pas un catalogue.\n"},
      {Path("EMPTY.KAT"), "Le fichier \"EMPTY.KAT\" est vide : ce n'est pas un catalogue.\n"},
      {Path("PIPE.KAT"), "Le fichier \"PIPE.KAT\" n'est pas un catalogue.\n"},
      {"/dev/null", "Le fichier \"NULL\" n'est pas un catalogue.\n"},
      {Path("NONE.KAT"), "Le fichier \"NONE.KAT\" est introuvable.\n"},
  };
  for (const Case& c : cases) {
    for (std::string command : {"check", "list", "add"}) {
      // check describes what an empty file lacks.
      if (command == "check" && c.path == Path("EMPTY.KAT")) continue;
      std::vector<std::string> args = {command, c.path};
      if (command == "add") args.insert(args.end(), {"--title", "T"});
      EXPECT_EQ(1, Run(args)) << command << " " << c.path;
      EXPECT_EQ(c.message, err_) << command;
    }
  }
  EXPECT_EQ(1, Run({"create", Path("SUB")}));
  EXPECT_EQ("\"SUB\" est un répertoire.\n", err_);
  for (const std::string& taken : {Path("PIPE.KAT"), std::string("/dev/null")}) {
    EXPECT_EQ(1, Run({"create", taken}));
    EXPECT_EQ("Ce fichier existe déjà ! Veuillez entrer un nom différent.\n", err_) << taken;
  }
  EXPECT_EQ("", Bytes("EMPTY.KAT"));
}

// A dangling link is a name taken, though nothing can be opened through it.
TEST_F(VkatTest, CreateRefusesADanglingLinkAndWritesNothingThroughIt) {
  fs::create_symlink(dir_ / "AILLEURS.KAT", dir_ / "LIEN.KAT");
  EXPECT_EQ(1, Run({"create", Path("LIEN.KAT")}));
  EXPECT_EQ("Ce fichier existe déjà ! Veuillez entrer un nom différent.\n", err_);
  EXPECT_TRUE(fs::is_symlink(dir_ / "LIEN.KAT"));
  EXPECT_FALSE(fs::exists(dir_ / "AILLEURS.KAT"));
}

// A result that does not reach its stream (a full disk behind a
// redirection) fails the reading commands; a change already made stands.
TEST_F(VkatTest, AResultThatCannotBeWrittenIsAFailure) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "Un"})) << err_;
  const std::vector<std::vector<std::string>> commands = {
      {"list", Path("CAT.KAT")},
      {"show", Path("CAT.KAT"), "1"},
      {"check", Path("CAT.KAT")},
      {"export", Path("CAT.KAT"), "--format", "json"},
      {"search", Path("CAT.KAT"), "Un"},
      {"report", Path("CAT.KAT"), "--kind", "complet"},
      {"add", Path("CAT.KAT"), "--title", "Deux"},
  };
  for (const std::vector<std::string>& args : commands) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(nullptr, full);
    char* errText = nullptr;
    size_t errSize = 0;
    std::FILE* err = open_memstream(&errText, &errSize);
    const int code = RunVkat(args, CliOutput(full, err));
    std::fclose(full);
    std::fclose(err);
    const std::string message(errText, errSize);
    std::free(errText);
    EXPECT_EQ(args[0] == "add" ? 0 : 1, code) << args[0];
    EXPECT_EQ("Impossible d'écrire la sortie.\n", message) << args[0];
  }
  ASSERT_EQ(0, Run({"list", Path("CAT.KAT")})) << err_;
  EXPECT_EQ("1\tUn\t\t\n2\tDeux\t\t\n", out_);
}

TEST_F(VkatTest, AnInputThatCannotBeReadImportsNothing) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  const std::string before = Bytes("CAT.KAT");
  fs::create_directory(dir_ / "SUB");
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {Path("SUB"), "n'a pu être lu."},
      {Path("NONE.CSV"), "est introuvable ou illisible."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(1, Run({"import", Path("CAT.KAT"), "--format", "csv", c.input})) << c.input;
    EXPECT_NE(std::string::npos, err_.find(c.message)) << err_;
    EXPECT_EQ(before, Bytes("CAT.KAT")) << c.input;
  }
}

}  // namespace
}  // namespace varnelle
