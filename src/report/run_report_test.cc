#include "report/run_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_layouts.h"
#include "report/report_output.h"
#include "platform/fault_injecting_dos_files.h"
#include "support/context_rig.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

constexpr const char* kReportFile = "C:\\RAPPORTS\\SORTIE.TXT";

// Records that use every part of the layouts: categories of each group and
// none, two keywords, card flags, values longer than their columns.
CatalogRecord ReportRecord(int n) {
  CatalogRecord r;
  r.title = "Logiciel num\x82ro " + std::to_string(n);
  if (n % 3 != 0) r.authors = "Anne Martin et Paul Lef\x8Avre";
  r.reference = n % 5 == 0 ? "" : "Micro-Revue " + std::to_string(n % 97);
  r.publisher = "\x90" "ditions du Lac";
  r.category = n % 7 == 0 ? 0 : static_cast<uint16_t>((n % 4 + 1) << 8 | (n % 9 + 1));
  if (n % 2 == 0) r.keywords = "Jeux,\xFF" "Arcade";
  r.dosVersion = "3.30";
  r.memory = n % 4 == 0 ? "640K" : "256K";
  r.hardware = n % 11 == 0 ? "Souris, manette de jeu et disque dur de 20 Mo" : "Souris";
  r.cardMono = n & 1;
  r.cardCga = n & 2;
  r.cardEga = n & 4;
  r.cardVga = n & 8;
  r.description[0] = "Ligne une de la fiche " + std::to_string(n) + ".";
  if (n % 2 == 1) r.description[1] = std::string(60, 'x');
  r.description[3] = "Fin.";
  return r;
}

struct ReportRig : ContextRig {
  ReportRig() {
    Load(ProgramLibrary());
    catalog.entry = CatalogEntry{"C:\\CAT\\", "LOGICIEL", ".KAT", ""};
    EXPECT_EQ(store.CreateCatalogFile(), StoreOk);
  }
  void Add(const CatalogRecord& record) {
    EXPECT_EQ(store.SaveRecord(record), StoreOk);
  }
  void AddMany(int n) {
    for (int i = 1; i <= n; ++i) Add(ReportRecord(i));
  }
  bool Run(uint8_t kind, uint8_t output = OutputFile) {
    SelectAll(catalog, &selection);
    selection.kind = selectionKind;
    choices.reportKind = kind;
    choices.outputKind = output;
    choices.reportFileName = kReportFile;
    return RunReport(ctx, selection, terms, &choices);
  }
  std::string Output() const { return dos.FileBytes(kReportFile); }

  Selection selection;
  SelectionKind selectionKind = KindAll;
  SearchTerms terms;
  ReportChoices choices;
};

// The expected report files, in code page 437 with CR LF and form feeds.
// VARNELLE_WRITE_EXPECTED=1 writes them afresh from the program's output.
std::filesystem::path ExpectedPath(const std::string& name) {
  return std::filesystem::path(VARNELLE_SOURCE_DIR) / "tests" / "data" / "reports" / name;
}

void ExpectReportFile(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = ExpectedPath(name);
  if (std::getenv("VARNELLE_WRITE_EXPECTED") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path;
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_TRUE(expected.str() == actual) << name << " differs from the expected file";
}

std::vector<std::string> Pages(const std::string& report) {
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t ff; (ff = report.find('\f', start)) != std::string::npos; start = ff + 1) {
    pages.push_back(report.substr(start, ff - start));
  }
  pages.push_back(report.substr(start));
  return pages;
}

size_t Lines(const std::string& page) {
  size_t n = 0;
  for (size_t p = 0; (p = page.find("\r\n", p)) != std::string::npos; p += 2) ++n;
  return n;
}

TEST(RunReport, SummaryOfOneAndOfEightRecords) {
  ReportRig one;
  one.Add(ReportRecord(1));
  EXPECT_TRUE(one.Run(ReportSummary));
  ExpectReportFile("sommaire-1.txt", one.Output());
  EXPECT_NE(one.Output().find("P.   1 sur   1\r\n"), std::string::npos);

  ReportRig eight;
  eight.AddMany(8);
  eight.selectionKind = KindTitles;
  eight.terms.SetText("logiciel");
  EXPECT_TRUE(eight.Run(ReportSummary));
  ExpectReportFile("sommaire-8.txt", eight.Output());
  std::vector<std::string> pages = Pages(eight.Output());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Lines(pages[0]), 59u);
  EXPECT_EQ(Lines(pages[1]), 3u + 8u);
  EXPECT_EQ(pages[1].substr(0, 2), "\r\n");  // the form feed stands right before the empty line
}

TEST(RunReport, FullReportOfOneAndOf800Records) {
  ReportRig one;
  one.Add(ReportRecord(3));
  one.selectionKind = KindAllFields;
  one.terms.SetText("Lac");
  EXPECT_TRUE(one.Run(ReportFull));
  ExpectReportFile("complet-1.txt", one.Output());

  ReportRig many;
  many.AddMany(800);
  EXPECT_TRUE(many.Run(ReportFull));
  const std::string report = many.Output();
  ExpectReportFile("complet-800.txt", report);
  std::vector<std::string> pages = Pages(report);
  ASSERT_EQ(pages.size(), 267u);
  for (size_t p = 0; p < pages.size(); ++p) {
    std::string number = std::to_string(p + 1);
    std::string tail = "P." + std::string(4 - number.size(), ' ') + number + " sur 267\r\n";
    EXPECT_EQ(pages[p].substr(2 + 66, 14 + 2), tail) << "page " << p + 1;
    EXPECT_EQ(Lines(pages[p]), p + 1 < pages.size() ? 60u : 3u + 20u + 20u) << "page " << p + 1;  // 800 = 266 x 3 + 2
  }
  EXPECT_NE(report.back(), '\f');
  // Every progress step was drawn, up to the full bar.
  EXPECT_EQ(many.screen.Char(14, 24 + 31), 0xDB);
}

// A sorted selection is printed in its own order, not the table's: runs
// in the table's order broken by jumps both ways, a record twice.
TEST(RunReport, RecordsComeInTheSelectionsOrder) {
  ReportRig rig;
  rig.AddMany(12);
  Selection all;
  SelectAll(rig.catalog, &all);
  const std::vector<int> order{5, 6, 7, 1, 2, 12, 11, 3, 4, 4, 8, 9, 10};
  for (int position : order) rig.selection.Append(all.Entry(position));
  rig.choices.reportKind = ReportFull;
  rig.choices.outputKind = OutputFile;
  rig.choices.reportFileName = kReportFile;
  EXPECT_TRUE(RunReport(rig.ctx, rig.selection, rig.terms, &rig.choices));
  std::vector<std::string> titles;
  const std::string report = rig.Output();
  const std::string label = "      Titre:  ";
  for (size_t at = 0; (at = report.find(label, at)) != std::string::npos; at += label.size()) {
    titles.push_back(report.substr(at + label.size(), report.find("\r\n", at) - at - label.size()));
  }
  std::vector<std::string> want;
  for (int position : order) want.push_back(std::string(all.Entry(position)->title));
  EXPECT_EQ(titles, want);
}

TEST(RunReport, ARecordWithoutCategoryAndTheKeywordSeparators) {
  ReportRig rig;
  CatalogRecord r = ReportRecord(7);  // category 0
  ASSERT_EQ(r.category, 0);
  r.keywords = "Jeux,\xFF" "Cartes";
  rig.Add(r);
  rig.selectionKind = KindKeywords;
  EXPECT_TRUE(rig.Run(ReportFull));
  ExpectReportFile("sans-categorie.txt", rig.Output());
  EXPECT_NE(rig.Output().find("\r\n  Cat\x82gorie:  \r\n  Mots-Cl\x82s:  Jeux, Cartes\r\n"), std::string::npos);
}

// A damaged or hostile catalogue may hold control bytes in any text. They
// must not break a line, start a page or shift the columns of the report.
TEST(RunReport, ControlBytesInARecordKeepTheLinesAndPages) {
  ReportRig rig;
  CatalogRecord r = ReportRecord(1);
  const char title[] = "Un\fdeux\r\ntrois\tquatre\0cinq\x1B";
  r.title = std::string(title, sizeof title - 1);
  r.memory = std::string(59, 'm') + "\x0C";
  r.description[1] = std::string(58, 'd') + "\r\n";
  for (int i = 0; i < 4; ++i) rig.Add(r);
  EXPECT_TRUE(rig.Run(ReportFull));
  const std::string report = rig.Output();
  std::vector<std::string> pages = Pages(report);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Lines(pages[0]), 60u);
  EXPECT_EQ(Lines(pages[1]), 3u + 20u);
  EXPECT_NE(report.find("      Titre:  Un deux  trois quatre cinq \r\n"), std::string::npos);
  for (size_t i = 0; i < report.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(report[i]);
    if (c >= 0x20 || c == '\f') continue;
    ASSERT_TRUE((c == '\r' && report[i + 1] == '\n') || (c == '\n' && report[i - 1] == '\r')) << "byte " << i;
  }
}

TEST(RunReport, AnEmptySelectionCreatesAnEmptyFile) {
  ReportRig rig;
  const int handles = rig.dos.OpenHandles();
  EXPECT_TRUE(rig.Run(ReportFull));
  EXPECT_TRUE(rig.dos.Exists(kReportFile));
  EXPECT_EQ(rig.Output(), "");
  EXPECT_EQ(rig.dos.OpenHandles(), handles);
}

// The printer takes the lines one at a time, the file in large pieces:
// the same report either way, control bytes and all.
TEST(RunReport, ThePrinterGetsTheSameTextInUtf8) {
  for (uint8_t kind : {ReportSummary, ReportFull}) {
    ReportRig rig;
    rig.AddMany(5);
    CatalogRecord damaged = ReportRecord(6);
    damaged.title = "Un\fdeux\r\ntrois\tquatre";
    rig.Add(damaged);
    EXPECT_TRUE(rig.Run(kind, OutputFile));
    EXPECT_TRUE(rig.Run(kind, OutputPrinter));
    EXPECT_EQ(rig.printed.finished, 1);
    EXPECT_NE(rig.printed.text.find("  Catégorie:  "), std::string::npos);
    EXPECT_NE(rig.printed.text.find("Un deux  trois quatre\r\n"), std::string::npos);
    EXPECT_EQ(rig.printed.text, PrinterTextToUtf8(rig.Output())) << int(kind);
  }
}

TEST(ReportHeader, NamesTheFileAndTheSelectionWithinSixtyCharacters) {
  CatalogEntry entry{"C:\\", "JEUX", ".KAT", ""};
  SearchTerms terms;
  terms.SetText("jeu");
  struct Case {
    SelectionKind kind;
    std::string expected;
  };
  const std::vector<Case> cases{
      {KindAll, "\"JEUX.KAT\" (Toutes les fiches)"},
      {KindTitles, "\"JEUX.KAT\" (Le titre contient \"jeu\")"},
      {KindAuthors, "\"JEUX.KAT\" (L'auteur contient \"jeu\")"},
      {KindKeywords, "\"JEUX.KAT\" (Mots-cl\x82s)"},
      {KindAllFields, "\"JEUX.KAT\" (La fiche contient \"jeu\")"},
      {static_cast<SelectionKind>(9), "\"JEUX.KAT\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportHeader(entry, c.kind, terms), c.expected) << int(c.kind);
  entry.name = std::string(40, 'N');
  terms.SetText("abcdefghijklmnopqrst");
  EXPECT_EQ(ReportHeader(entry, KindTitles, terms), "\"" + std::string(40, 'N') + ".KAT\" (Le titre con");
}

}  // namespace
}  // namespace varnelle

namespace varnelle {
namespace {

// The report's own files go through fault injection; the catalogue does not.
struct FaultyReportRig : ReportRig {
  FaultInjectingDosFiles faults{dos};
  Context faulty{tui, editor, catalog, store, keywords, faults, printer, storeScreens.ui()};

  // Runs with the keys given and gives the message lines shown, if any.
  bool RunWith(uint8_t output, std::initializer_list<KeyCode> keys, uint8_t kind = ReportSummary) {
    if (selection.count == 0) SelectAll(catalog, &selection);
    choices.reportKind = kind;
    choices.outputKind = output;
    choices.reportFileName = kReportFile;
    choices.currentField = FieldCommands;
    console.Type(keys);
    bool result = RunReport(faulty, selection, terms, &choices);
    EXPECT_EQ(console.KeysLeft(), 0u);
    return result;
  }
  // Message box lines 12 and 13 of the last screen that waited for a key.
  std::string Message() const {
    if (console.frames.empty()) return "";
    const Screen& shown = console.frames.back();
    return Trimmed(RowText(shown, 12, 2, 78)) + "|" + Trimmed(RowText(shown, 13, 2, 78));
  }
  static std::string Trimmed(std::string s) {
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  }
};

TEST(RunReportFailures, EachFailureHasItsMessageAndLeavesNoHandle) {
  {
    FaultyReportRig rig;
    rig.AddMany(2);
    rig.faults.FailNth(IoKind::kCreate, 1, dos::kAccessDenied, false);
    EXPECT_FALSE(rig.RunWith(OutputFile, {keys::Enter}));
    EXPECT_NE(rig.Message().find("Le fichier spécifié n'a pu être créé. Veuillez"), std::string::npos) << rig.Message();
    EXPECT_NE(rig.Message().find("chosir un nouveau nom de fichier."), std::string::npos);
    EXPECT_EQ(rig.choices.currentField, FieldFileName);
  }
  {
    FaultyReportRig rig;
    rig.AddMany(2);
    const int handles = rig.dos.OpenHandles();
    // The report is small: its one piece is written on closing, after the
    // progress steps, so the key comes only when the message waits.
    rig.faults.FailNth(IoKind::kWrite, 1, dos::kDiskFull, true);
    rig.console.Answer(keys::Enter);
    EXPECT_FALSE(rig.RunWith(OutputFile, {}));
    EXPECT_NE(rig.Message().find("Erreur disque avant la fin de la sortie sur disque."), std::string::npos);
    EXPECT_EQ(rig.Output(), "");
    EXPECT_EQ(rig.dos.OpenHandles(), handles);
    EXPECT_EQ(rig.choices.currentField, FieldCommands);
  }
  for (int printerFault = 0; printerFault < 3; ++printerFault) {
    FaultyReportRig rig;
    // No record for the last case: a progress step would take the key
    // meant for the message, as type-ahead is.
    rig.AddMany(printerFault == 2 ? 0 : 2);
    rig.printed.available = printerFault != 0;
    rig.printed.refuse_writes = printerFault == 1;
    rig.printed.fail_finish = printerFault == 2;
    EXPECT_FALSE(rig.RunWith(OutputPrinter, {keys::Enter})) << printerFault;
    EXPECT_NE(rig.Message().find("Erreur d'imprimante avant la fin du rapport."), std::string::npos)
        << printerFault << ": " << rig.Message();
  }
}

// A report file goes to the disk in pieces, not a call per line; one that
// fails half-way keeps the pieces written before.
TEST(RunReportFailures, AFileIsWrittenInPiecesAndAFailureKeepsTheFirstOnes) {
  constexpr int kRecords = 1600;  // a summary of over two pieces
  FaultyReportRig rig;
  rig.AddMany(kRecords);
  EXPECT_TRUE(rig.RunWith(OutputFile, {}));
  const std::string whole = rig.Output();
  ASSERT_GT(whole.size(), 2 * ReportOutput::kFilePiece);
  // Pieces of kFilePiece bytes or a line more, then the rest on closing.
  EXPECT_EQ(rig.faults.Count(IoKind::kWrite), static_cast<int>(whole.size() / ReportOutput::kFilePiece) + 1);

  FaultyReportRig failing;
  failing.AddMany(kRecords);
  failing.faults.FailNth(IoKind::kWrite, 2, dos::kDiskFull, true);
  failing.console.Answer(keys::Enter);
  EXPECT_FALSE(failing.RunWith(OutputFile, {}));
  EXPECT_NE(failing.Message().find("Erreur disque avant la fin de la sortie sur disque."), std::string::npos);
  const std::string kept = failing.Output();
  EXPECT_GE(kept.size(), ReportOutput::kFilePiece);
  EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << "the first piece, as the whole report has it";
}

// The full layout's records go into the pieces whole: a piece refused
// half-way, or the last one at closing, is told and is no complete report.
TEST(RunReportFailures, AFullReportRefusedByTheDiskIsToldAtAnyPiece) {
  FaultyReportRig whole;
  whole.AddMany(400);
  ASSERT_TRUE(whole.RunWith(OutputFile, {}, ReportFull));
  const std::string report = whole.Output();
  const int pieces = whole.faults.Count(IoKind::kWrite);
  ASSERT_GE(pieces, 2);
  for (int failing = 1; failing <= pieces; ++failing) {
    FaultyReportRig rig;
    rig.AddMany(400);
    rig.faults.FailNth(IoKind::kWrite, failing, dos::kDiskFull, true);
    rig.console.Answer(keys::Enter);
    EXPECT_FALSE(rig.RunWith(OutputFile, {}, ReportFull)) << failing;
    EXPECT_NE(rig.Message().find("Erreur disque avant la fin de la sortie sur disque."), std::string::npos)
        << failing;
    const std::string kept = rig.Output();
    EXPECT_LT(kept.size(), report.size()) << failing;
    EXPECT_EQ(report.compare(0, kept.size(), kept), 0) << failing;
  }
}

// The dialog refuses a name that exists, but a file may come between its
// check and the report, or exist unseen by it: the report never replaces it.
TEST(RunReportFailures, AFileThatExistsByNowIsNeverReplaced) {
  FaultyReportRig rig;
  rig.AddMany(2);
  rig.dos.SetFile(kReportFile, "garder");
  EXPECT_FALSE(rig.RunWith(OutputFile, {keys::Enter}));
  EXPECT_NE(rig.Message().find("Le fichier spécifié n'a pu être créé. Veuillez"), std::string::npos) << rig.Message();
  EXPECT_EQ(rig.choices.currentField, FieldFileName);
  EXPECT_EQ(rig.Output(), "garder");
}

TEST(RunReportFailures, AnUnreadableRecordStopsTheReportWithWhatWasWritten) {
  FaultyReportRig rig;
  rig.AddMany(3);
  SelectAll(rig.catalog, &rig.selection);
  // The first record's title claims more than a field holds: damaged.
  std::string file = rig.dos.FileBytes("C:\\CAT\\LOGICIEL.KAT");
  file[rig.catalog.Slot(1).filePos + kBlockPrefixSize + 2] = static_cast<char>(200);
  rig.dos.SetFile("C:\\CAT\\LOGICIEL.KAT", file);
  EXPECT_FALSE(rig.RunWith(OutputFile, {keys::Enter}));
  EXPECT_NE(rig.Message().find("Une erreur s'est produite en lecture du catalogue."), std::string::npos);
  EXPECT_NE(rig.Message().find("Le rapport n'a pu être imprimé complètement."), std::string::npos);
  EXPECT_EQ(rig.Output().size(), 2u + 80u + 4u);  // the page header alone
}

TEST(RunReportFailures, CancellingKeepsWhatWasWrittenWithoutAMessage) {
  FaultyReportRig rig;
  rig.AddMany(3);
  // Esc at the first step, then O to the question.
  EXPECT_FALSE(rig.RunWith(OutputFile, {keys::Esc, KeyForCharacter('O')}));
  EXPECT_NE(rig.Message().find("Annulation : rapport; êtes-vous sûr ?"), std::string::npos) << rig.Message();
  EXPECT_EQ(rig.Output().size(), 2u + 80u + 4u);  // the page header; record 1 is not written
}

}  // namespace
}  // namespace varnelle
