/*
 * Plays scripted keys into the report dialog and the single-record print, then checks the screens,
 * the printer's text and the files that result. The console keeps one frame for each key waited
 * for, so frame 0 shows the state before the first key and the last frame the state before the
 * final one. The rigs require the whole script to be used up, which catches a dialog that ends too
 * early. Two rigs serve the dialog: one with in-memory files, and one over the host's files for
 * cases that depend on permissions.
 */
#include "report/report_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/file_exists.h"
#include "report/confirm_report.h"
#include "report/print_record.h"
#include "support/context_rig.h"
#include "support/host_context_rig.h"
#include "support/permission_bits_bind.h"
#include "text/cp437.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// The number in the title lets a test tell which record was printed.
CatalogRecord Record(int n) {
  CatalogRecord r;
  r.title = "Jeu " + std::to_string(n);
  r.category = 0x0302;
  r.description[0] = "Une fiche.";
  return r;
}

struct DialogRig : ContextRig {
  // The directory also becomes the dialog's starting file name, so tests choose that name through
  // it.
  explicit DialogRig(int records = 1, std::string directory = "C:\\") {
    Load(ProgramLibrary());
    catalog.entry = CatalogEntry{directory, "JEUX", ".KAT", ""};
    EXPECT_EQ(store.CreateCatalogFile(), StoreOk);
    for (int i = 1; i <= records; ++i) EXPECT_EQ(store.SaveRecord(Record(i)), StoreOk);
    // Selected after the saves, so that the selection covers all the records.
    SelectAll(catalog, &selection);
  }
  // The keys join the queue behind those already typed, so a test can type a name first and finish
  // with Run.
  void Run(std::initializer_list<KeyCode> keys) {
    console.Type(keys);
    ReportDialog(ctx, selection, terms, &barItem);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
  const Screen& Frame(size_t i) const { return console.frames.at(i); }
  std::string Text(size_t frame, int row, int col, int count) const {
    return RowText(Frame(frame), row, col, count);
  }

  Selection selection;
  SearchTerms terms;
  // Kept in the rig, so a second Run finds the bar where the first left it.
  int barItem = 1;
};

TEST(ReportDialog, ShowsTheCountsTheStartingValuesAndThePrompts) {
  DialogRig rig(8);
  rig.Run({keys::Esc});
  EXPECT_EQ(rig.Text(0, 7, 22, 3), "8  ");
  EXPECT_EQ(rig.Text(0, 8, 22, 30), "2 (Sommaire), ou 3 (Complet). ");
  EXPECT_EQ(rig.Text(0, 11, 22, 11), "Sommaire   ");
  EXPECT_EQ(rig.Text(0, 13, 22, 11), "Imprim.    ");
  EXPECT_EQ(rig.Text(0, 15, 22, 4), "C:\\ ");
  EXPECT_EQ(rig.Frame(0).Attr(13, 22), rig.palette.MainColours[ColourField]);
  // Column 76 is the last cell of the file name: 22 + 55 - 1.
  EXPECT_EQ(rig.Frame(0).Attr(15, 76), rig.palette.MainColours[ColourField]);
  EXPECT_EQ(rig.Frame(0).Attr(11, 22), rig.palette.MainColours[ColourFieldEdit]);  // being chosen
  EXPECT_EQ(rig.Text(0, 25, 3, 77),
            " F1 pour l'Aide.    Tapez Espace pour choisir entre Sommaire et Complet.     ");
  // Column 5 holds the 1 of F1, between the two marks.
  EXPECT_EQ(rig.Frame(0).Attr(25, 5), rig.palette.MainColours[ColourPromptMarked]);
  // The first item starts at column 2 and its label 7 cells further on.
  EXPECT_EQ(rig.Text(0, 19, 9, 4), "Aide");
}

TEST(ReportDialog, OneRecordMakesOnePageEitherWayAndALongDirectoryNoName) {
  DialogRig rig(1, "C:\\" + std::string(44, 'D') + "\\");  // 48 characters
  rig.Run({keys::Esc});
  EXPECT_EQ(rig.Text(0, 7, 22, 2), "1 ");
  EXPECT_EQ(rig.Text(0, 8, 22, 30), "1 (Sommaire), ou 1 (Complet). ");
  EXPECT_EQ(rig.Text(0, 15, 22, 55), std::string(55, ' '));

  // One character shorter is just within the limit, so the directory is shown whole.
  DialogRig fits(1, "C:\\" + std::string(43, 'D') + "\\");  // 47 characters
  fits.Run({keys::Esc});
  EXPECT_EQ(fits.Text(0, 15, 22, 48), "C:\\" + std::string(43, 'D') + "\\ ");
}

TEST(ReportDialog, AFullReportIntoAFileEndsTheDialog) {
  DialogRig rig(2);
  // Space turns Imprim. into Fichier, and End puts the cursor behind the "C:\" already there, so
  // the typed name completes the path.
  rig.console.Type({keys::Space, keys::Tab, keys::Space, keys::Tab, keys::End});
  rig.console.TypeText("RAPPORT.TXT");
  // The x is passed over by the question, and a small d counts as D.
  rig.Run({keys::F4, Char('x'), Char('d')});
  const std::string report = rig.dos.FileBytes("C:\\RAPPORT.TXT");
  EXPECT_NE(report.find("\"JEUX.KAT\" (Toutes les fiches)"), std::string::npos);
  EXPECT_NE(report.find("      Titre:  Jeu 2\r\n\r\n     Auteur:  "), std::string::npos);
  // The question, on row 20 of its box, with the cursor on its last character.
  const Screen& asked = rig.console.frames.back();
  const std::string question = "Tapez D pour sortir sur disque ou <Esc> pour annuler  ";
  EXPECT_EQ(RowText(asked, 20, 14, 54), question);
  // DAh is the upper left corner of a single frame in code page 437.
  EXPECT_EQ(asked.Char(19, 1), 0xDA);
  EXPECT_EQ(asked.cursorRow, 20);
  EXPECT_EQ(asked.cursorCol, 14 + 53);
}

TEST(ReportDialog, RefusesAnEmptyOrAnExistingFileAndGoesBackToTheName) {
  DialogRig rig(1, "");
  rig.dos.SetFile("C:\\VIEUX.TXT", "garder");
  // Fichier with no name: message, then the name field.
  rig.Run({keys::Tab, keys::Space, keys::F4, keys::Enter, keys::Esc});
  // The last frame waits for Esc in the name field, so the one before it shows the message waiting
  // for Enter.
  const Screen& refused = rig.console.frames.at(rig.console.frames.size() - 2);
  EXPECT_NE(RowText(refused, 12, 1, 80).find("Vous devez entrer un nom de fichier pour cette opération."),
            std::string::npos);
  EXPECT_NE(RowText(refused, 13, 1, 80).find("Veuillez entrer un nom de fichier ou sélectionner l'imprimante."),
            std::string::npos);
  EXPECT_EQ(rig.Text(rig.console.frames.size() - 1, 25, 23, 54),
            "Entrer un nom de fichier si vous avez choisi cette opt");

  rig.console.frames.clear();
  // A new dialog starts again at the first field with the printer chosen, so Fichier has to be
  // picked once more. The name field is empty here and needs no End.
  rig.console.Type({keys::Tab, keys::Space, keys::Tab});
  rig.console.TypeText("C:\\VIEUX.TXT");
  rig.Run({keys::F4, keys::Enter, keys::Esc});
  const Screen& exists = rig.console.frames.at(rig.console.frames.size() - 2);
  EXPECT_NE(RowText(exists, 12, 1, 80).find("Ce fichier existe déjà ! Veuillez entrer un"), std::string::npos);
  EXPECT_NE(RowText(exists, 13, 1, 80).find("nouveau nom de fichier pour ce rapport."), std::string::npos);
  EXPECT_EQ(rig.Text(rig.console.frames.size() - 1, 25, 23, 24), "Entrer un nom de fichier");
  // The refusal comes before any output, so the old contents must still be there.
  EXPECT_EQ(rig.dos.FileBytes("C:\\VIEUX.TXT"), "garder");
}

// The dialog over host files in a scratch directory, where permission bits
// and the printer device are the host's.
struct HostDialogRig : HostContextRig {
  HostDialogRig() {
    // The directory is needed while the catalogue file is made and its record saved.
    catalog.entry = CatalogEntry{DosRoot() + "\\", "JEUX", ".KAT", ""};
    EXPECT_EQ(store.CreateCatalogFile(), StoreOk);
    EXPECT_EQ(store.SaveRecord(Record(1)), StoreOk);
    SelectAll(catalog, &selection);
    catalog.entry.directory.clear();  // so that the name field starts empty
  }
  // The report into a file: its name typed, then the keys given.
  void RunToFile(std::string_view name, std::initializer_list<KeyCode> then) {
    console.Type({keys::Tab, keys::Space, keys::Tab});
    console.TypeText(name);
    console.Type(then);
    ReportDialog(ctx, selection, terms, &barItem);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }

  Selection selection;
  SearchTerms terms;
  int barItem = 1;
};

// A file the user may not read is there all the same: it is refused as
// existing before the question, and kept as it was. The printer refuses to
// be read too, yet is no file: a report named "PRN" goes to the printer.
TEST(ReportDialog, AFileThatMayNotBeReadIsThereThePrinterIsNoFile) {
  HostDialogRig rig;
  rig.scratch.Put("SECRET.TXT", "garder");
  const std::string secret = rig.DosRoot() + "\\SECRET.TXT";
  ASSERT_EQ(chmod(rig.scratch.Path("SECRET.TXT").c_str(), 0), 0);
  {
    // Held only for this block, so that the permission bits apply while the dialog looks at the
    // file. Where they cannot, the skip leaves the whole test, the printer part included.
    const PermissionBitsBind bound;
    if (!bound.ok()) GTEST_SKIP() << "the permission bits cannot be made to bind here";
    // Makes sure the case is the intended one: the probe must report a denied access, not an
    // absent file.
    ASSERT_EQ(ProbeFile(rig.ctx.dos, secret), dos::kAccessDenied);
    rig.RunToFile(secret, {keys::F4, keys::Enter, keys::Esc});
  }
  ASSERT_GE(rig.console.frames.size(), 2u);
  const Screen& refused = rig.console.frames.at(rig.console.frames.size() - 2);
  EXPECT_NE(RowText(refused, 12, 1, 80).find("Ce fichier existe déjà ! Veuillez entrer un"), std::string::npos)
      << RowText(refused, 12, 1, 80);
  EXPECT_NE(RowText(refused, 13, 1, 80).find("nouveau nom de fichier pour ce rapport."), std::string::npos);
  EXPECT_EQ(RowText(rig.console.frames.back(), 25, 23, 24), "Entrer un nom de fichier");
  // Reading rights come back first, or the contents could not be compared.
  ASSERT_EQ(chmod(rig.scratch.Path("SECRET.TXT").c_str(), 0600), 0);
  EXPECT_EQ(rig.scratch.Get("SECRET.TXT"), "garder");

  rig.console.frames.clear();
  // The output is still Fichier, so the question asks for D, yet the text must reach the spooler
  // and no file named PRN may appear.
  rig.RunToFile("PRN", {keys::F4, Char('d')});
  EXPECT_EQ(RowText(rig.console.frames.back(), 20, 14, 54), "Tapez D pour sortir sur disque ou <Esc> pour annuler  ");
  EXPECT_NE(rig.spooled.text.find("Titre:  Jeu 1"), std::string::npos);
  EXPECT_EQ(rig.spooled.finished, 1);
  EXPECT_FALSE(rig.scratch.Exists("PRN"));
}

// A name of spaces names no file: it is refused as an empty one is.
TEST(ReportDialog, ANameOfSpacesIsRefusedAsAnEmptyOne) {
  for (const char* spaces : {" ", "   "}) {
    // Given as the directory, the spaces stand in the name field from the start and need no
    // typing.
    DialogRig rig(1, spaces);
    rig.Run({keys::Tab, keys::Space, keys::F4, keys::Enter, keys::Esc});
    const Screen& refused = rig.console.frames.at(rig.console.frames.size() - 2);
    EXPECT_NE(RowText(refused, 12, 1, 80).find("Vous devez entrer un nom de fichier pour cette opération."),
              std::string::npos) << '"' << spaces << '"';
    EXPECT_NE(RowText(refused, 13, 1, 80).find("Veuillez entrer un nom de fichier ou sélectionner l'imprimante."),
              std::string::npos);
    EXPECT_EQ(rig.Text(rig.console.frames.size() - 1, 25, 23, 24), "Entrer un nom de fichier");
  }
}

TEST(ReportDialog, EscAtThePrinterQuestionPrintsNothing) {
  DialogRig rig(1);
  // The first Esc answers the question and the second leaves the dialog, which shows that a
  // declined question returns to the fields.
  rig.Run({keys::F4, keys::Esc, keys::Esc});
  EXPECT_NE(rig.Text(1, 20, 1, 80).find("Tapez I pour lancer l'impression ou <Esc> pour annuler"),
            std::string::npos);
  EXPECT_EQ(rig.printed.finished, 0);
  EXPECT_EQ(rig.printed.text, "");
}

TEST(ReportDialog, TheBarStandsForHelpStartAndLeaveAndKeepsItsItem) {
  DialogRig rig(1);
  // Shift-Tab from the first field reaches the bar; Enter on "Aide" opens
  // the help on page 43; then I and Enter start printing.
  rig.Run({keys::ShiftTab, keys::Enter, keys::Esc, Char('I'), keys::Enter, Char('i')});
  EXPECT_NE(rig.Text(2, 4, 7, 68).find("Rapport : les réglages"), std::string::npos);
  EXPECT_NE(rig.printed.text.find("Titre:  Jeu 1"), std::string::npos);
  EXPECT_EQ(rig.printed.finished, 1);
  EXPECT_EQ(rig.barItem, 2);

  // Next time the bar opens on "Imprimer"; Up leaves it for the file name,
  // and S then Enter leaves the dialog.
  rig.console.frames.clear();
  // Down from the file name returns to the bar, where S selects the third item and Enter acts as
  // Esc. The count of finished jobs therefore stays at 1.
  rig.Run({keys::ShiftTab, keys::Up, keys::Down, Char('S'), keys::Enter});
  EXPECT_EQ(rig.barItem, 3);
  EXPECT_EQ(rig.printed.finished, 1);
}

TEST(ReportDialog, TheBarsCursorStandsOnEachItemsHotKey) {
  DialogRig rig(1);
  // Frames 1 to 3 wait on the bar's items A, I and S in turn.
  rig.Run({keys::ShiftTab, keys::Right, keys::Right, keys::Esc});
  const std::string hotKeys = "AIS";
  for (size_t item = 0; item < hotKeys.size(); ++item) {
    const Screen& shown = rig.Frame(item + 1);
    EXPECT_EQ(shown.cursorRow, 19);
    // Items repeat every 27 columns, a width of 23 plus a gap of 4, so the cursor stands at
    // columns 9, 36 and 63.
    EXPECT_EQ(shown.cursorCol, 2 + 27 * static_cast<int>(item) + 7);
    EXPECT_EQ(shown.Char(shown.cursorRow, shown.cursorCol), hotKeys[item]) << "item " << item + 1;
  }
}

TEST(PrintOneRecord, IPrintsTheFullRecordAloneEscNothing) {
  // No stored record is needed, because the one to print is passed in directly.
  DialogRig rig(0);
  rig.Scribble();
  const Screen before = rig.screen;
  const uint16_t shape = rig.keyboard.GetCursorShape();
  // Neither x nor Enter decides the question, so both are read and dropped before the i.
  rig.console.Type({Char('x'), keys::Enter, Char('i')});
  PrintOneRecord(rig.ctx, Record(5));
  EXPECT_EQ(rig.console.KeysLeft(), 0u);
  const Screen& asked = rig.console.frames.at(0);
  // 53 characters centred in 80 columns start at column 14.
  EXPECT_EQ(RowText(asked, 24, 14, 53), "Tapez I pour imprimer la fiche ou <Esc> pour annuler.");
  EXPECT_EQ(asked.Char(23, 1), 0xDA);
  EXPECT_EQ(asked.Attr(24, 40), rig.palette.MainColours[ColourMessageBox]);
  // While the question waits, the cursor is parked in the last cell of the screen with the shape
  // that hides it.
  EXPECT_EQ(asked.cursorRow, 25);
  EXPECT_EQ(asked.cursorCol, 80);
  EXPECT_EQ(asked.cursorShape, 0xFFFF);
  EXPECT_TRUE(rig.screen.memory == before.memory);
  EXPECT_EQ(rig.keyboard.GetCursor(), 0x0721);
  EXPECT_EQ(rig.keyboard.GetCursorShape(), shape);
  // 17 lines and three empty ones; no header, no form feed.
  const std::string& text = rig.printed.text;
  EXPECT_EQ(text.substr(0, 31), "      Titre:  Jeu 5\r\n\r\n     Aut");
  // The 22 characters are 14 spaces and four line ends: one closes the last printed line, the
  // other three are the empty lines.
  EXPECT_EQ(text.substr(text.size() - 22), "              \r\n\r\n\r\n\r\n");
  EXPECT_EQ(text.find('\f'), std::string::npos);
  size_t lines = 0;
  // Stepping by 2 passes over each line end found, so it is counted once: 17 + 3 = 20.
  for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 20u);

  rig.console.Type({keys::Esc});
  PrintOneRecord(rig.ctx, Record(5));
  // Still 1 from the first print, as Esc opens no job.
  EXPECT_EQ(rig.printed.finished, 1);
}

TEST(PrintOneRecord, APrinterFaultShowsNothingAndLeavesNothingPending) {
  // Fault 0 is a printer that is not available, 1 one that refuses writes, 2 one that fails when
  // the job is finished.
  for (int fault = 0; fault < 3; ++fault) {
    DialogRig rig(0);
    rig.printed.available = fault != 0;
    rig.printed.refuse_writes = fault == 1;
    rig.printed.fail_finish = fault == 2;
    rig.console.Type({Char('I')});
    PrintOneRecord(rig.ctx, Record(1));  // a message would ask for a key the script lacks
    // An unavailable printer never gets a job to finish; in the other two cases the job is still
    // finished once.
    EXPECT_EQ(rig.printed.finished, fault == 0 ? 0 : 1) << fault;
    // The next print finds the printer as it is, not the old fault.
    rig.printed = PrintedJobs{};
    rig.console.Type({Char('I')});
    PrintOneRecord(rig.ctx, Record(2));
    EXPECT_NE(rig.printed.text.find("Jeu 2"), std::string::npos) << fault;
    EXPECT_EQ(rig.printed.finished, 1);
  }
}

}  // namespace
}  // namespace varnelle
