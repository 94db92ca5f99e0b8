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

// The word after an option is its value whatever it looks like: read as options, -h or --help here
// would print the help and store nothing.
TEST_F(VkatTest, AnOptionValueThatLooksLikeAnOptionIsStored) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "-h", "--authors", "--help"})) << err_;
  EXPECT_EQ("1\n", out_);
  ASSERT_EQ(0, Run({"show", Path("CAT.KAT"), "1"})) << err_;
  // show sets these labels flush right in 12 columns, colon included: six spaces before "Titre:",
  // five before "Auteur:", then two spaces and the value. Searching with the newline makes sure
  // nothing follows the value.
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
  // C1 81 is an overlong form of A and ED A0 80 a surrogate, both barred from UTF-8; a lone E9
  // starts a sequence that never ends. In the categories, 4294967297 is 2^32 + 1 and 257 is 2^8 +
  // 1: cut to 32 or 8 bits, either would become a plain 1. The title of 61 letters and three
  // spaces is reported as 61, so spaces at the end are dropped before the count.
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
      {{"--title", "T", "--category", "12"}, "Catégorie inconnue : 12 (GROUPE/SOUS-CATÉGORIE, par exemple 4/12).\n"},
      {{"--title", "T", "--cards", "MX"}, "Carte graphique inconnue dans --cards : MX (M, C, E ou V).\n"},
      {{"--title", "   "}, "Vous devez saisir un titre.\n"},
      {{"--title", "T", "--keywords", "un," + std::string(21, 'k')},
       "Un des mots-clés comporte plus de 20 caractères.\nVeuillez l'abréger ou le retirer de votre liste.\n"},
      {{"--title", "T", "--keywords", "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z,aa,bb"},
       "Vous avez saisi trop de mots-clés.\nVeuillez en enlever au moins un.\n"},
  };
  // The last two cases go past the keyword limits: one word of 21 letters where 20 are allowed,
  // then 28 short words, a to z plus aa and bb. One catalogue serves all cases, so each must leave
  // it unchanged for the next.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"add", Path("CAT.KAT")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(1, Run(args)) << c.message;
    EXPECT_NE(std::string::npos, err_.find(c.message)) << err_;
    EXPECT_EQ(before, Bytes("CAT.KAT")) << c.message;
  }
}

// A wrong command line is refused before the file is touched: exit 2 and
// the problem on the first line of the error stream, then the help.
TEST_F(VkatTest, WrongCommandLinesNameTheirProblem) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "Un"})) << err_;
  const std::string before = Bytes("CAT.KAT");
  const std::string cat = Path("CAT.KAT");
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // A letter after the dash makes an option, and its case counts; --o and -o are one option,
  // reported as -o. show with -1 has its two arguments and fails on the value, while show with 1
  // and -_ has three and fails on the count. A missing --title or --format is found by
  // MissingPart, once FitsCommand has passed the rest. In the xml case IN still counts as an
  // argument although an option stands before it.
  const Case cases[] = {
      {{"frob", cat}, "commande inconnue : frob"},
      {{"list", cat, "extra"}, "nombre d'arguments incorrect pour list."},
      {{"list", cat, "-o", "x"}, "option inconnue pour list : -o"},
      {{"list", cat, "-O", "x"}, "option inconnue pour list : -O"},
      {{"list", cat, "--o", "x"}, "option inconnue pour list : -o"},
      // A dash and a sign other than a letter is an argument.
      {{"show", cat, "-1"}, "EMPLACEMENT doit être un nombre positif."},
      {{"show", cat, "1", "-_"}, "nombre d'arguments incorrect pour show."},
      {{"show", cat, "1", "-~"}, "nombre d'arguments incorrect pour show."},
      {{"show", cat, "1", "-@"}, "nombre d'arguments incorrect pour show."},
      {{"show", cat, "0"}, "EMPLACEMENT doit être un nombre positif."},
      {{"show", cat, ""}, "EMPLACEMENT doit être un nombre positif."},
      {{"delete", cat, "1x"}, "EMPLACEMENT doit être un nombre positif."},
      {{"add", cat}, "add demande --title."},
      {{"add", cat, "--title", "T", "--description", "1", "--description", "2", "--description", "3",
        "--description", "4", "--description", "5"},
       "--description se donne au plus 4 fois."},
      {{"export", cat}, "export demande --format csv ou json."},
      {{"import", cat, "IN"}, "import demande --format csv ou json."},
      {{"import", cat, "--format", "xml", "IN"}, "import demande --format csv ou json."},
      {{"report", cat, "--kind", "complet", "--order", "auteur"}, "--order vaut title, reference ou category."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(2, Run(c.args)) << c.problem;
    // Usage writes the problem, an empty line and the whole help, whose heading starts this way.
    // Matching from the start also proves that nothing was printed before the problem.
    EXPECT_TRUE(err_.starts_with("vkat : " + c.problem + "\n\nUsage : vkat COMMANDE")) << err_;
    EXPECT_EQ("", out_) << c.problem;
    EXPECT_EQ(before, Bytes("CAT.KAT")) << c.problem;
  }
}

// A slot that holds no record is a failure of the command, not of its line.
TEST_F(VkatTest, ASlotWithoutARecordIsRefused) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "Un"})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "Deux"})) << err_;
  // Deleting the first record empties slot 1 but does not renumber the second, so Deux stays in
  // slot 2.
  ASSERT_EQ(0, Run({"delete", Path("CAT.KAT"), "1"})) << err_;
  const std::string before = Bytes("CAT.KAT");
  for (std::string command : {"show", "delete"}) {
    // A freed slot, one past the last, and a number of 20 digits too large for a 64-bit integer.
    // The last must be refused with its digits as typed, neither wrapped round to a real slot nor
    // taken for a usage error.
    for (std::string slot : {"1", "3", "99999999999999999999"}) {
      EXPECT_EQ(1, Run({command, Path("CAT.KAT"), slot})) << command << " " << slot;
      EXPECT_EQ("L'emplacement " + slot + " ne contient pas de fiche.\n", err_);
      EXPECT_EQ(before, Bytes("CAT.KAT"));
    }
  }
}

// A path that no DOS name can stand for is refused, and nothing is made.
TEST_F(VkatTest, APathThatCannotBeADosNameIsRefused) {
  struct Case {
    std::string path;
    std::string message;
  };
  // The message is the whole error output. € is valid UTF-8 but has no place in code page 437, and
  // FF never occurs in UTF-8; each is echoed as a single question mark, though € takes three
  // bytes. The path ending in a slash names a folder and no file, and gets another message.
  const Case cases[] = {
      {"", "Nom de fichier incorrect : \n"},
      {Path("€.KAT"), "Nom de fichier incorrect : " + Path("?.KAT") + "\n"},
      {Path("\xFF.KAT"), "Nom de fichier incorrect : " + Path("?.KAT") + "\n"},
      {dir_.string() + "/", "Nom de fichier incorrect. Veuillez recommencer.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(1, Run({"list", c.path})) << c.path;
    EXPECT_EQ(c.message, err_) << c.path;
    EXPECT_EQ(1, Run({"create", c.path})) << c.path;
    EXPECT_EQ(c.message, err_) << c.path;
  }
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  EXPECT_EQ(1, Run({"repair", Path("CAT.KAT"), Path("€.KAT")}));
  EXPECT_EQ("Nom de fichier incorrect : " + Path("?.KAT") + "\n", err_);
  // Comparing the whole folder also catches a file made under an altered name, such as one with a
  // question mark in place of €.
  EXPECT_EQ(std::vector<fs::path>{dir_ / "CAT.KAT"},
            std::vector<fs::path>(fs::directory_iterator(dir_), fs::directory_iterator()));
}

TEST_F(VkatTest, TrailingSpacesDoNotCountAndCategoriesReadInFull) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  // 60 letters fill the field exactly; the five spaces added below would make it 65 if they
  // counted.
  const std::string title(60, 't');
  // 004/012 is read in decimal, as 4/12: taken as octal, 012 would be 10.
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", title + "     ", "--category", "004/012"})) << err_;
  ASSERT_EQ(0, Run({"list", Path("CAT.KAT")})) << err_;
  EXPECT_EQ("1\t" + title + "\t\tUtilitaires:  Virus\n", out_);
}

// Two folders whose names differ only in case stand for one DOS folder: the
// one named is the one read. A folder spelt otherwise than on the host is
// still found, as DOS finds it.
TEST_F(VkatTest, TheFolderNamedIsTheOneReadAndAnyCaseFindsIt) {
  // This needs a host file system where case counts: elsewhere the second folder would be the
  // first again, and creating A.KAT in it would be refused.
  fs::create_directory(dir_ / "Cats");
  fs::create_directory(dir_ / "CATS");
  fs::create_directory(dir_ / "lower");
  for (const auto& [folder, title] : {std::pair{"Cats", "Un"}, {"CATS", "Deux"}, {"lower", "Trois"}}) {
    const std::string file = Path(std::string(folder) + "/A.KAT");
    ASSERT_EQ(0, Run({"create", file})) << err_;
    ASSERT_EQ(0, Run({"add", file, "--title", title})) << err_;
  }
  // In the last path both the folder and the file are spelt otherwise than on the disk. The first
  // two have an exact match, which must win over the other folder.
  const std::pair<std::string, std::string> cases[] = {
      {"Cats/A.KAT", "1\tUn\t\t\n"},
      {"CATS/A.KAT", "1\tDeux\t\t\n"},
      {"LOWER/a.kat", "1\tTrois\t\t\n"},
  };
  for (const auto& [path, listed] : cases) {
    ASSERT_EQ(0, Run({"list", Path(path)})) << path << ": " << err_;
    EXPECT_EQ(listed, out_) << path;
  }
}

TEST_F(VkatTest, AFileThatCannotBeACatalogueIsCalledWhatItIs) {
  fs::create_directory(dir_ / "SUB");
  std::ofstream(Path("EMPTY.KAT"));
  // A plain open of a pipe for reading waits until someone opens it for writing, so a command that
  // did so before looking at the file's type would hang the test instead of failing it.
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
      // Without a title MissingPart would refuse the add with exit 2, and the file would never be
      // looked at.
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

// What opening mends or leaves aside is told as information: the file is
// sound. The blocks after the count are taken back, neighbouring free
// blocks merged, and bytes that make no whole block left out.
TEST_F(VkatTest, CheckTellsWhatOpeningMendsApartFromDamage) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "Un"})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "Deux"})) << err_;
  const std::string sound = Bytes("CAT.KAT");
  struct Case {
    std::string count;   // at offset 118
    std::string after;   // appended to the two records
    std::string report;  // from the count on
  };
  // The header ends at 120 and each record here takes 22 bytes plus its title, so Un fills 24 and
  // Deux 26, up to 170. In the first case the count says 1 and Deux is found beyond it. In the
  // second, the free blocks at 170 and 180 end at 192, where the stray bytes begin. The length 25
  // is given because the text holds zero bytes, at which a plain literal would be cut.
  const Case cases[] = {
      {std::string("\x01\x00", 2), "",
       "Blocs annoncés : 1\n"
       "Bloc 1 : offset 120, 24 octets, fiche\n"
       "Bloc 2 : offset 144, 26 octets, fiche (repris)\n"
       "Information : 1 bloc(s) entier(s) après les 1 annoncés, repris à l'ouverture.\n"
       "Catalogue sain.\n"},
      // Two free blocks of 10 and 12 bytes, as a split leaves them, then
      // three bytes.
      {std::string("\x04\x00", 2), std::string("\x07\x00\x02\0\0\0\0\0\0\0\x09\x00\x02\0\0\0\0\0\0\0\0\0xyz", 25),
       "Blocs annoncés : 4\n"
       "Bloc 1 : offset 120, 24 octets, fiche\n"
       "Bloc 2 : offset 144, 26 octets, fiche\n"
       "Bloc 3 : offset 170, 10 octets, libre\n"
       "Bloc 4 : offset 180, 12 octets, libre (réuni au précédent)\n"
       "Information : Bloc 4 (offset 180) : bloc libre après un bloc libre, réunis à l'ouverture (22 octets "
       "ensemble).\n"
       "Information : 3 octet(s) après la chaîne, à partir de l'offset 192 : pas des blocs entiers, laissés de côté "
       "à l'ouverture.\n"
       "Catalogue sain.\n"},
  };
  for (const Case& c : cases) {
    std::string image = sound + c.after;
    image.replace(118, 2, c.count);
    Write("CAT.KAT", image);
    EXPECT_EQ(0, Run({"check", Path("CAT.KAT")})) << out_;
    // Stops the test if the text is absent, since substr would throw on npos.
    ASSERT_NE(std::string::npos, out_.find("Blocs annoncés")) << out_;
    EXPECT_EQ(c.report, out_.substr(out_.find("Blocs annoncés"))) << c.report;
    // check only tells what opening would mend: the file keeps its wrong count or its two free
    // blocks.
    EXPECT_EQ(image, Bytes("CAT.KAT"));
  }
}

// A catalogue of 2500 blocks takes no record more, and the file is left as
// it was.
TEST_F(VkatTest, AFullCatalogueTakesNoMoreRecords) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "X"})) << err_;
  const std::string full = CopiesOfTheRecord(Bytes("CAT.KAT"), 2500);
  Write("CAT.KAT", full);
  Write("IN.CSV", "title\nY\n");
  EXPECT_EQ(1, Run({"add", Path("CAT.KAT"), "--title", "Y"}));
  EXPECT_EQ(
      "Vous avez atteint la limite du nombre de fiches disponibles dans\n"
      "ce catalogue (bravo !). Veuillez créer un nouveau catalogue.\n",
      err_);
  EXPECT_EQ(1, Run({"import", Path("CAT.KAT"), "--format", "csv", Path("IN.CSV")}));
  EXPECT_EQ("Le catalogue ne peut recevoir 1 fiches de plus (2500 blocs au plus). Aucune fiche n'a été ajoutée.\n",
            err_);
  EXPECT_EQ(full, Bytes("CAT.KAT"));
}

// The catalogue's description holds 40 characters of code page 437; a
// refused one makes no file.
TEST_F(VkatTest, CreateRefusesADescriptionTheHeaderCannotHold) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string(41, 'd'), "Le champ Description dépasse 40 caractères (41).\n"},
      {"Prix en €", "Le champ Description contient un caractère qui n'existe pas dans la page de code 437 : "
                   "\"Prix en ?\".\n"},
  };
  for (const auto& [description, message] : cases) {
    EXPECT_EQ(1, Run({"create", Path("CAT.KAT"), "--description", description}));
    EXPECT_EQ(message, err_);
    EXPECT_FALSE(fs::exists(Path("CAT.KAT")));
  }
  // Exactly 40 characters once the two spaces at the end are dropped; check then shows them with
  // the newline right after the last d.
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT"), "--description", std::string(40, 'd') + "  "})) << err_;
  ASSERT_EQ(0, Run({"check", Path("CAT.KAT")})) << err_;
  EXPECT_NE(std::string::npos, out_.find("Description : " + std::string(40, 'd') + "\n")) << out_;
}

// A dangling link is a name taken, though nothing can be opened through it.
TEST_F(VkatTest, CreateRefusesADanglingLinkAndWritesNothingThroughIt) {
  // create has to look at the name itself: a test that follows the link would find nothing, and
  // opening for writing would then make AILLEURS.KAT.
  fs::create_symlink(dir_ / "AILLEURS.KAT", dir_ / "LIEN.KAT");
  EXPECT_EQ(1, Run({"create", Path("LIEN.KAT")}));
  EXPECT_EQ("Ce fichier existe déjà ! Veuillez entrer un nom différent.\n", err_);
  // exists follows a link and would give false for a dangling one, so the link itself is tested
  // with is_symlink.
  EXPECT_TRUE(fs::is_symlink(dir_ / "LIEN.KAT"));
  EXPECT_FALSE(fs::exists(dir_ / "AILLEURS.KAT"));
}

// A result that does not reach its stream (a full disk behind a
// redirection) fails the reading commands; a change already made stands.
TEST_F(VkatTest, AResultThatCannotBeWrittenIsAFailure) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "Un"})) << err_;
  // A report larger than the stream's buffer fails in the write itself
  // rather than in the flush.
  Write("BIG.KAT", CopiesOfTheRecord(Bytes("CAT.KAT"), 20));
  const std::vector<std::vector<std::string>> commands = {
      {"report", Path("BIG.KAT"), "--kind", "complet"},
      {"list", Path("CAT.KAT")},
      {"show", Path("CAT.KAT"), "1"},
      {"check", Path("CAT.KAT")},
      {"export", Path("CAT.KAT"), "--format", "json"},
      {"search", Path("CAT.KAT"), "Un"},
      {"report", Path("CAT.KAT"), "--kind", "complet"},
      {"add", Path("CAT.KAT"), "--title", "Deux"},
  };
  for (const std::vector<std::string>& args : commands) {
    // /dev/full opens like a file and refuses writes for want of space. A short result sits in the
    // stream's buffer, so its failure shows only when it is flushed.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(nullptr, full);
    char* errText = nullptr;
    size_t errSize = 0;
    std::FILE* err = open_memstream(&errText, &errSize);
    const int code = RunVkat(args, CliOutput(full, err));
    std::fclose(full);
    // The text and its size are sure to be set only once the memory stream is flushed or closed,
    // so they are read after this; the buffer is then the test's to free.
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
  // ReadInput tells the two apart: a folder can be opened but its first read fails, while a
  // missing file cannot be opened at all.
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
