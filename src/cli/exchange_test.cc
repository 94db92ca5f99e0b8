// Export, import and search from the shell, on catalogues that the tool
// itself fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/vkat_rig.h"

namespace varnelle {
namespace {

// Each Run gives back the command's exit code, and out_ and err_ are compared as that one
// command's output, so read them before the next Run. Files are named through Path, Write and
// Bytes.
class ExchangeTest : public VkatTest {
 protected:
  // A catalogue with every kind of field: the requirement defaults (one in
  // other letters), empty requirement fields, an issue, a bracketed number,
  // the special issue and free references, accented text, a comma and
  // quotes to be quoted, empty descriptions, no category, a freed block.
  void FillSample(const std::string& name) {
    // ASSERT_ leaves FillSample alone, not the test that called it: after a failed fill the test
    // goes on, and its later failures may come from here.
    ASSERT_EQ(0, Run({"create", Path(name), "--description", "Échantillon"})) << err_;
    // The five records take slots 1 to 5 in this order, and the expected CSV below depends on that
    // order. An option left out, such as --dos for the first record, leads to a default, while one
    // given as "" keeps the field empty.
    const std::vector<std::vector<std::string>> records = {
        {"--title", "Échecs à l'école", "--authors", "Zoé \"la Brûlée\", Noël", "--reference", "Trimestra n°7",
         "--category", "3/8", "--keywords", "jeux,, Stratégie ,Réflexion", "--cards", "mv", "--description",
         "Première ligne", "--description", "", "--description", "Troisième ; «guillemets»"},
        {"--title", "Effacé", "--category", "1/1"},
        {"--title", "Libre", "--reference", "Réf. [ 12]", "--publisher", "", "--dos", "", "--memory", "",
         "--hardware", ""},
        {"--title", "Hors", "--reference", "Trimestra Hors-Série", "--publisher", "CALYPSOR", "--category", "2/15",
         "--cards", "MCEV"},
        {"--title", "Autre", "--reference", "Disquette n°3 [face B]", "--memory", "640 Ko", "--category", "4/12"},
    };
    for (const auto& options : records) {
      std::vector<std::string> args = {"add", Path(name)};
      args.insert(args.end(), options.begin(), options.end());
      ASSERT_EQ(0, Run(args)) << err_;
    }
    // Deleted after the last add, because an add can take a freed block. Slots 1, 3, 4 and 5 stay
    // filled, so an export has to step over a hole and four records remain.
    ASSERT_EQ(0, Run({"delete", Path(name), "2"})) << err_;
  }
};

// Compares text with text: A is exported to a file and imported into a fresh catalogue, whose own
// export must be the same bytes. A field lost or changed on either way shows up as a difference.
TEST_F(ExchangeTest, ExportImportExportGivesTheSameTextInBothFormats) {
  FillSample("A.KAT");
  // A std::string, not a const char*, so that "A." + format joins two texts.
  for (std::string format : {"csv", "json"}) {
    ASSERT_EQ(0, Run({"export", Path("A.KAT"), "--format", format, "-o", Path("A." + format)})) << err_;
    ASSERT_EQ(0, Run({"create", Path("B" + format + ".KAT")})) << err_;
    ASSERT_EQ(0, Run({"import", Path("B" + format + ".KAT"), "--format", format, Path("A." + format)})) << err_;
    // Four of the five added records: the deleted one is not exported.
    EXPECT_EQ("4 fiches ajoutées.\n", out_);
    // Without -o the text goes to the standard output, where out_ holds it for the comparison.
    ASSERT_EQ(0, Run({"export", Path("B" + format + ".KAT"), "--format", format})) << err_;
    EXPECT_EQ(Bytes("A." + format), out_) << format;
  }
  // And from one format to the other.
  ASSERT_EQ(0, Run({"create", Path("C.KAT")})) << err_;
  // A.json and, below, A.csv are left by the two turns of the loop above, so this part cannot run
  // without it.
  ASSERT_EQ(0, Run({"import", Path("C.KAT"), "--format", "json", Path("A.json")})) << err_;
  ASSERT_EQ(0, Run({"export", Path("C.KAT"), "--format", "csv"})) << err_;
  // JSON holds the keywords as a list and CSV as one text, so equality here shows that both lead
  // to the same record. The empty second description must also keep its place between the first
  // and the third.
  EXPECT_EQ(Bytes("A.csv"), out_);
}

TEST_F(ExchangeTest, CsvHasTheHeaderQuotesWhatNeedsItAndKeepsBlockOrder) {
  FillSample("A.KAT");
  ASSERT_EQ(0, Run({"export", Path("A.KAT"), "--format", "csv"})) << err_;
  // Values as the catalogue holds them, not as typed: "jeux,, Stratégie ,Réflexion" loses its
  // empty keyword and outer spaces, "mv" becomes "MV", "CALYPSOR" becomes "Calypsor", and a
  // reference number is padded to four places ("n°7" gives "n°   7", "[ 12]" gives "[  12]").
  // "[face B]" is no number and stays. A comma or a double quote brings quotes around the field, a
  // semicolon or « » does not. "Libre" has its 14 commas for 15 columns.
  const std::string want =
      "title,authors,reference,publisher,category,category_text,keywords,dos,memory,hardware,cards,"
      "description1,description2,description3,description4\r\n"
      "Échecs à l'école,\"Zoé \"\"la Brûlée\"\", Noël\",Trimestra n°   7,Calypsor,3/8,"
      "Divertissement:  Jeu de société,\"jeux, Stratégie, Réflexion\",DOS 2.1 ou plus,256K,"
      "Disque dur conseillé,MV,Première ligne,,Troisième ; «guillemets»,\r\n"
      "Libre,,Réf. [  12],,,,,,,,,,,,\r\n"
      "Hors,,Trimestra Hors-Série,Calypsor,2/15,Education:  Divers,,DOS 2.1 ou plus,256K,"
      "Disque dur conseillé,MCEV,,,,\r\n"
      "Autre,,Disquette n°3 [face B],Calypsor,4/12,Utilitaires:  Virus,,DOS 2.1 ou plus,640 Ko,"
      "Disque dur conseillé,,,,,\r\n";
  EXPECT_EQ(want, out_);
  ASSERT_EQ(0, Run({"export", Path("A.KAT"), "--format", "json"})) << err_;
  // The keywords are separate strings in JSON; the comma after the second shows that a third
  // follows.
  EXPECT_NE(std::string::npos, out_.find("    \"keywords\": [\n      \"jeux\",\n      \"Stratégie\",\n")) << out_;
  // JSON escapes with a backslash the inner quotes that CSV doubles.
  EXPECT_NE(std::string::npos, out_.find("\"authors\": \"Zoé \\\"la Brûlée\\\", Noël\"")) << out_;
}

// Every bad row is told with its line, and the catalogue is left byte for
// byte as it was.
TEST_F(ExchangeTest, ImportRefusesEveryBadRowAndWritesNothing) {
  // The catalogue holds records and a freed block, so the byte comparison would also show a change
  // to existing data, not just an added record.
  FillSample("A.KAT");
  const std::string before = Bytes("A.KAT");
  // errors leaves out the closing line that says nothing was added; the loop appends it for each
  // case.
  struct Case {
    std::string format;
    std::string input;
    std::string errors;
  };
  // One letter over the limit of 20.
  const std::string longKeyword(21, 'k');
  const Case cases[] = {
      {"csv",
       "title,category,keywords,cards,description2\n"
       "Bon,1/1,a,M,\n"
       "\"Sur deux\nlignes\",9/9,\"" + longKeyword + "\",X,\n"
       "Prix en €,,,,\n"
       "Court,,,," + std::string(61, 'x') + "\n"
       ",0/0,\"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z,aa,bb\",,\n"
       "Bon,\n",
       "IN:3: Le champ Titre contient un caractère de contrôle.\n"
       "IN:3: Catégorie inconnue : 9/9.\n"
       "IN:3: Carte graphique inconnue : X (M, C, E ou V).\n"
       "IN:3: Un des mots-clés comporte plus de 20 caractères. Veuillez l'abréger ou le retirer de votre liste.\n"
       "IN:5: Le champ Titre contient un caractère qui n'existe pas dans la page de code 437 : \"Prix en ?\".\n"
       "IN:6: Le champ Description dépasse 60 caractères (61).\n"
       "IN:7: Catégorie inconnue : 0/0.\n"
       "IN:7: Vous devez saisir un titre.\n"
       "IN:7: Vous avez saisi trop de mots-clés. Veuillez en enlever au moins un.\n"
       "IN:8: 2 champ(s) au lieu de 5.\n"},
      {"csv", "title,genre\nA,b\n", "IN:1: Colonne inconnue : \"genre\".\n"},
      // A huge value is quoted by its beginning only.
      {"csv", "title,category\n" + std::string(100000, '\xFF') + "," + std::string(100000, '1') + "/1\n",
       "IN:2: Le champ Titre n'est pas un texte UTF-8 valide : \"" + std::string(60, '?') + "...\".\n"
       "IN:2: Catégorie inconnue : " + std::string(60, '1') + "....\n"},
      // A no-break space, common in French text, is not a control character.
      {"csv", "title\nA\xC2\xA0: B\n", "IN:2: Le champ Titre contient une espace insécable : une espace simple "
       "convient.\n"},
      {"csv", "title\nA\n\"B\n", "IN:3: Guillemet ouvert jamais fermé.\n"},
      {"csv", "title\nA\"B\n", "IN:2: Guillemet au milieu d'un champ sans guillemets.\n"},
      {"json",
       "[\n  {\"title\": \"Bon\"},\n  {\"title\": \"X\", \"memory\": 640,\n   \"keywords\": [\"a\", 2]},\n"
       "  {\"title\": \"Y\", \"genre\": \"b\", \"category\": \"5/1\"},\n  7\n]\n",
       "IN:3: Le champ \"memory\" doit être un texte.\n"
       "IN:3: Le champ \"keywords\" doit être une liste de textes.\n"
       "IN:5: Champ inconnu : \"genre\".\n"
       "IN:5: Catégorie inconnue : 5/1.\n"
       "IN:6: Cet élément n'est pas un objet.\n"},
      {"json", "[\n {\"title\": \"A\"},\n {\"title\": \n", "IN:4: Texte JSON incorrect.\n"},
      {"json", "{\"title\": \"A\"}", "IN:1: Le fichier doit contenir un tableau d'objets.\n"},
      {"json", "7", "IN:1: Le fichier doit contenir un tableau d'objets.\n"},
      {"json", "\"title\"", "IN:1: Le fichier doit contenir un tableau d'objets.\n"},
      {"json", "", "IN:1: Texte JSON incorrect.\n"},
      {"json", "[\n", "IN:2: Texte JSON incorrect.\n"},
      // A value of several levels is told once; an element that is not an
      // object, whatever it holds, once too.
      {"json",
       "[{\"title\": \"A\", \"memory\": {\"size\": \"640K\", \"more\": [1, {}]}, \"authors\": [\"Anne\"],\n"
       "  \"keywords\": [\"a\", [\"b\"], {\"c\": \"d\"}]},\n"
       " [\"title\", [\"B\"], {\"title\": \"C\"}],\n"
       " {\"title\": \"D\", \"dos\": null, \"hardware\": true, \"cards\": 1.5}]",
       "IN:1: Le champ \"memory\" doit être un texte.\n"
       "IN:1: Le champ \"authors\" doit être un texte.\n"
       "IN:1: Le champ \"keywords\" doit être une liste de textes.\n"
       "IN:3: Cet élément n'est pas un objet.\n"
       "IN:4: Le champ \"dos\" doit être un texte.\n"
       "IN:4: Le champ \"hardware\" doit être un texte.\n"
       "IN:4: Le champ \"cards\" doit être un texte.\n"},
      {"csv", "title,keywords,title\nA,b,C\n", "IN:1: Colonne en double : \"title\".\n"},
      {"csv", "title\nA,B\n", "IN:2: 2 champ(s) au lieu de 1.\n"},
      {"csv", "title\n\"A\"B\n", "IN:2: Texte après un champ entre guillemets.\n"},
      {"csv", "title,keywords\nA," + std::string(21, 'k'), "IN:2: Un des mots-clés comporte plus de 20 caractères. "
       "Veuillez l'abréger ou le retirer de votre liste.\n"},
      {"csv", "title,keywords\nA,\xFF", "IN:2: Le champ Mots-Clés n'est pas un texte UTF-8 valide : \"?\".\n"},
      {"json", "[{\"title\": \"A\",\n  \"memory\": 1, \"title\": \"B\", \"memory\": \"2\"}]",
       "IN:1: Le champ \"memory\" doit être un texte.\n"
       "IN:1: Champ en double : \"title\".\n"
       "IN:1: Champ en double : \"memory\".\n"},
  };
  for (const Case& c : cases) {
    // Overwrites the input of the case before; the catalogue is shared by all cases, which works
    // because none may change it.
    Write("IN", c.input);
    // The messages name the input as it was given.
    const std::string cwd = std::filesystem::current_path();
    // From inside dir_ the input can be given as plain "IN", which keeps the expected messages
    // free of the temporary path.
    std::filesystem::current_path(dir_);
    const int code = Run({"import", Path("A.KAT"), "--format", c.format, "IN"});
    // The working directory belongs to the whole process, so it is put back before anything is
    // checked. An ASSERT_ around the Run above could leave the test with the process still in
    // dir_.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(1, code) << c.input;
    EXPECT_EQ(c.errors + "Aucune fiche n'a été ajoutée.\n", err_) << c.input;
    EXPECT_EQ("", out_);
    // Bytes rather than a listing, so that a rewritten header or index would be noticed too.
    EXPECT_EQ(before, Bytes("A.KAT")) << c.input;
  }
}

// An output given as the catalogue itself would overwrite every record.
TEST_F(ExchangeTest, ExportAndReportRefuseToWriteOverTheCatalogue) {
  FillSample("A.KAT");
  const std::string before = Bytes("A.KAT");
  // The second command spells the path with "/./": the same file under another text, which a plain
  // comparison of the two arguments would let through.
  const std::vector<std::vector<std::string>> commands = {
      {"export", Path("A.KAT"), "--format", "csv", "-o", Path("A.KAT")},
      {"export", Path("A.KAT"), "--format", "json", "-o", dir_.string() + "/./A.KAT"},
      {"report", Path("A.KAT"), "--kind", "complet", "-o", Path("A.KAT")},
  };
  for (const auto& args : commands) {
    EXPECT_EQ(1, Run(args)) << args.back();
    // The message repeats the path as it was typed, "/./" included.
    EXPECT_EQ("Le fichier " + args.back() + " est le catalogue lui-même : il n'a pas été écrit.\n", err_);
    EXPECT_EQ(before, Bytes("A.KAT"));
  }
}

TEST_F(ExchangeTest, ImportTakesColumnsInAnyOrderAndDefaultsOnlyForAbsentOnes) {
  ASSERT_EQ(0, Run({"create", Path("A.KAT")})) << err_;
  // The byte order mark must not stick to the first column name, or "memory" would be an unknown
  // column. The first row has an empty memory and keywords to tidy; the blank line after it is
  // neither a record nor a row with too few fields, hence two records.
  Write("IN.CSV", "\xEF\xBB\xBF" "memory,title,keywords\r\n,Sans mémoire,\" jeux ,,cartes\"\r\n\r\n640K,Deux,\r\n");
  ASSERT_EQ(0, Run({"import", Path("A.KAT"), "--format", "csv", Path("IN.CSV")})) << err_;
  EXPECT_EQ("2 fiches ajoutées.\n", out_);
  ASSERT_EQ(0, Run({"show", Path("A.KAT"), "1"})) << err_;
  // The publisher has no column in the input, so it takes its default.
  EXPECT_NE(std::string::npos, out_.find("    Editeur:  Calypsor\n")) << out_;
  EXPECT_NE(std::string::npos, out_.find("  Mots-Clés:  jeux, cartes\n")) << out_;
  // The memory has a column, left empty in this row, so it stays blank instead of taking the
  // default 256K.
  EXPECT_NE(std::string::npos, out_.find("    Mémoire:                                        ___ Mono   ___ EGA\n")) << out_;
  // Finds the record through a keyword in other letters, which also shows that the import has made
  // its keywords searchable.
  ASSERT_EQ(0, Run({"search", Path("A.KAT"), "--keyword", "CARTES"})) << err_;
  EXPECT_EQ("1\tSans mémoire\t\t\n", out_);
}

// Lines may end in CR LF, LF or CR alone, and the last one with nothing;
// JSON may be spaced with tabs and line breaks of either kind.
TEST_F(ExchangeTest, ImportReadsEveryLineEndAndAnEmptyInput) {
  // added is what the import prints, listed what the list command prints afterwards.
  struct Case {
    std::string format;
    std::string input;
    std::string added;
    std::string listed;
  };
  // The first input ends its lines in turn with CR, CR, LF, CR LF and nothing, and must give four
  // records: CR LF is one line end, not two. In "A," the text stops right after the comma, which
  // still makes an empty second field. An input without rows, or without even a header, is a
  // success that adds nothing.
  const Case cases[] = {
      {"csv", "title,authors\r\"A\",\"\"\rB,\n\"C\",x\r\nD,\"E,F\"", "4 fiches ajoutées.\n",
       "1\tA\t\t\n2\tB\t\t\n3\tC\t\t\n4\tD\t\t\n"},
      {"csv", "title\r\n\"Seul\"", "1 fiche ajoutée.\n", "1\tSeul\t\t\n"},
      {"csv", "title,authors\nA,", "1 fiche ajoutée.\n", "1\tA\t\t\n"},
      {"csv", "", "0 fiche ajoutée.\n", ""},
      {"csv", "title,authors\r\n", "0 fiche ajoutée.\n", ""},
      {"json", "[\r\n\t{\"title\": \"A\",\t\"keywords\": []},\r\n\t{\"title\": \"B \\\"b\\\"\"}\r\n]",
       "2 fiches ajoutées.\n", "1\tA\t\t\n2\tB \"b\"\t\t\n"},
      {"json", "[ ]", "0 fiche ajoutée.\n", ""},
  };
  for (const Case& c : cases) {
    // A new catalogue for each case, so that the listed slots start at 1 again. The first turn has
    // nothing to remove, which std::filesystem::remove does not treat as an error.
    std::filesystem::remove(Path("A.KAT"));
    ASSERT_EQ(0, Run({"create", Path("A.KAT")})) << err_;
    Write("IN", c.input);
    EXPECT_EQ(0, Run({"import", Path("A.KAT"), "--format", c.format, Path("IN")})) << c.input << err_;
    EXPECT_EQ(c.added, out_) << c.input;
    ASSERT_EQ(0, Run({"list", Path("A.KAT")})) << err_;
    EXPECT_EQ(c.listed, out_) << c.input;
  }
  // A line counts wherever it ends.
  Write("IN", "title\rA\r\"B\r");
  EXPECT_EQ(1, Run({"import", Path("A.KAT"), "--format", "csv", Path("IN")}));
  EXPECT_EQ(Path("IN") + ":3: Guillemet ouvert jamais fermé.\nAucune fiche n'a été ajoutée.\n", err_);
}

TEST_F(ExchangeTest, SearchFollowsTheProgramsMatchingRules) {
  ASSERT_EQ(0, Run({"create", Path("A.KAT")})) << err_;
  // Slots 1 to 4 in this order; the cases below name the records by these numbers.
  const std::vector<std::vector<std::string>> records = {
      {"--title", "JEUX DE CARTES", "--keywords", "Jeux, Arcade", "--authors", "Anne"},
      {"--title", "Le jeu", "--keywords", "Arcade", "--memory", "512K", "--reference", "Trimestra n°12"},
      {"--title", "Jéu", "--keywords", "jeux de mots", "--description", "un jeu"},
      {"--title", "ÉTÉ", "--authors", "ÉRIC"},
  };
  for (const auto& options : records) {
    std::vector<std::string> args = {"add", Path("A.KAT")};
    args.insert(args.end(), options.begin(), options.end());
    ASSERT_EQ(0, Run(args)) << err_;
  }
  struct Case {
    std::vector<std::string> args;
    std::string slots;  // the first column of the lines printed
  };
  // "jeu" ignores the case of plain letters and matches inside a word, so it finds "JEUX DE
  // CARTES" and "Le jeu", but not "Jéu": accents count, and "é" and "É" differ. "256k" finds the
  // three records that took the default memory, not the one with 512K. "n°  12" is the reference
  // as stored, padded. A keyword matches as a whole, so "jeux de" does not find "jeux de mots",
  // and one of several is enough: record 2 has just "Arcade".
  const Case cases[] = {
      {{"  jeu  "}, "1 2"},
      {{"jeu", "--in", "title"}, "1 2"},
      {{"é"}, "3"},
      {{"É"}, "4"},
      {{"ANN", "--in", "authors"}, "1"},
      {{"éric", "--in", "authors"}, ""},
      {{"256k", "--in", "all"}, "1 3 4"},
      {{"jeu", "--in", "all"}, "1 2 3"},
      {{"n°  12", "--in", "all"}, "2"},
      {{"--keyword", "jeux", "--keyword", "ARCADE"}, "1 2"},
      {{"--keyword", "jeux de"}, ""},
  };
  // Listed once before the loop, since searching leaves the records as they are.
  ASSERT_EQ(0, Run({"list", Path("A.KAT")})) << err_;
  const std::string listed = out_;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"search", Path("A.KAT")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(0, Run(args)) << testing::PrintToString(c.args) << err_;
    std::string slots;
    // Steps from line to line: at is the start of a line, and the one after its '\n' comes next.
    // This needs every line to end in '\n'; after the last one at equals the size and the loop
    // stops. Without it npos + 1 would be 0 and start over.
    for (size_t at = 0; at < out_.size(); at = out_.find('\n', at) + 1) {
      if (!slots.empty()) slots += ' ';
      // The slot is the text before the first tab, so "1\tA\t\t" gives "1".
      slots += out_.substr(at, out_.find('\t', at) - at);
      // Each record's line is the one the list gives it.
      EXPECT_NE(listed.find(out_.substr(at, out_.find('\n', at) + 1 - at)), std::string::npos) << out_;
    }
    EXPECT_EQ(c.slots, slots) << testing::PrintToString(c.args);
    // The same search again, now with -c, which prints the number of matches instead of their
    // lines.
    args.push_back("-c");
    ASSERT_EQ(0, Run(args)) << err_;
    // Counts the slots from the length of their text: "1 2 3" has 5 characters, and (5 + 1) / 2 is
    // 3. This holds while each slot has one digit, so a tenth record would need another way.
    EXPECT_EQ(std::to_string(c.slots.empty() ? 0 : (c.slots.size() + 1) / 2) + "\n", out_);
  }
  // A catalogue that does not open is a failure, whichever search.
  for (const char* in : {"title", "all"}) {
    // No NONE.KAT is ever created. Both values of --in are tried, so that neither search can pass
    // a failed open off as no match.
    EXPECT_EQ(1, Run({"search", Path("NONE.KAT"), "jeu", "--in", in})) << in;
    EXPECT_EQ("", out_) << in;
  }
  // From here on the command line itself is wrong, which gives 2 where a command that failed gives
  // 1: a text together with a keyword, no term at all, an unknown field, a missing or unknown
  // kind, an unknown order or format.
  EXPECT_EQ(2, Run({"search", Path("A.KAT"), "jeu", "--keyword", "jeux"}));
  EXPECT_EQ(2, Run({"search", Path("A.KAT")}));
  EXPECT_EQ(2, Run({"search", Path("A.KAT"), "jeu", "--in", "keywords"}));
  EXPECT_EQ(2, Run({"report", Path("A.KAT")}));
  EXPECT_EQ(2, Run({"report", Path("A.KAT"), "--kind", "long"}));
  EXPECT_EQ(2, Run({"report", Path("A.KAT"), "--kind", "complet", "--order", "auteur"}));
  EXPECT_EQ(2, Run({"export", Path("A.KAT"), "--format", "xml"}));
}

// Terms the search cannot take are refused before the catalogue is read.
TEST_F(ExchangeTest, SearchRefusesTermsItCannotTake) {
  ASSERT_EQ(0, Run({"create", Path("A.KAT")})) << err_;
  // The character has no place in code page 437, so the message can only show it as "?".
  const std::string notCp437 = "Le texte cherché contient un caractère qui n'existe pas dans la page de code 437 : \"?\".\n";
  std::vector<std::string> fifteen = {"search", Path("A.KAT")};
  // One --keyword more than the 14 allowed: k0 to k14.
  for (int i = 0; i < 15; ++i) fifteen.insert(fifteen.end(), {"--keyword", "k" + std::to_string(i)});
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;  // what the error stream begins with
  };
  // A character outside the code page fails with 1, whether it comes in the text or in the second
  // keyword; options that do not go together, or too many of them, give 2.
  const Case cases[] = {
      {{"search", Path("A.KAT"), "€"}, 1, notCp437},
      {{"search", Path("A.KAT"), "€", "--in", "all"}, 1, notCp437},
      {{"search", Path("A.KAT"), "--keyword", "jeux", "--keyword", "€"}, 1, notCp437},
      {{"search", Path("A.KAT"), "--keyword", "jeux", "--in", "all"}, 2, "vkat : --in ne s'emploie qu'avec TEXTE.\n"},
      {fifteen, 2, "vkat : --keyword se donne au plus 14 fois.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, Run(c.args)) << testing::PrintToString(c.args);
    // Only the beginning is compared, so a case need not spell out what may follow the message.
    EXPECT_EQ(c.err, err_.substr(0, c.err.size())) << testing::PrintToString(c.args);
    EXPECT_EQ("", out_);
  }
  // Dropping the last two arguments takes away one --keyword with its value and leaves 14, the
  // highest number accepted.
  std::vector<std::string> fourteen(fifteen.begin(), fifteen.end() - 2);
  // The catalogue is empty, so nothing can match: a search without result is still a success.
  EXPECT_EQ(0, Run(fourteen)) << err_;
  EXPECT_EQ("", out_);
}

// The list of commands is written out here, so a new command is covered once its name is added.
TEST_F(ExchangeTest, EveryCommandHasItsOwnHelp) {
  for (std::string command : {"create", "check", "list", "show", "add", "delete", "export", "import", "search", "repair", "report"}) {
    ASSERT_EQ(0, Run({command, "--help"})) << command;
    // The space after the name makes sure the usage line is that of this command and not of one
    // whose name merely begins the same way.
    EXPECT_TRUE(out_.starts_with("Usage :\n  vkat " + command + " ")) << out_;
  }
  ASSERT_EQ(0, Run({"--help"}));
  EXPECT_NE(std::string::npos, out_.find("vkat import FICHIER --format csv|json")) << out_;
}

}  // namespace
}  // namespace varnelle
