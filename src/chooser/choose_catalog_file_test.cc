/*
 * Drives ChooseCatalogFile with queued keys over a scratch directory and checks the screens it
 * leaves. The keys are typed before the call, which then runs to its end; frames.at(i) is the
 * screen as key i, counted from 0, was about to be read, so the effect of that key shows in frame
 * i + 1. ViewOf reduces a frame to what the list shows, and the entry handed back tells which file
 * was picked.
 */
#include "chooser/choose_catalog_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/header_text.h"
#include "support/host_context_rig.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

// The cast keeps a character above 0x7F from turning into a negative value on the way to the key
// code.
KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// What the list shows on one screen: the names on rows 17 to 21 (empty for
// an unused row), the highlighted row and the two markers.
struct ListView {
  std::vector<std::string> names;
  // Stays 0 when no row is highlighted, as while the directory field has the focus.
  int highlightedRow = 0;
  std::string top, bottom;
};

ListView ViewOf(const Screen& screen, const Palette& palette) {
  ListView view;
  for (int row = 17; row <= 21; ++row) {
    std::string name = RowText(screen, row, 5, 8);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // erased.
    name.erase(name.find_last_not_of(' ') + 1);
    view.names.push_back(name);
    // Column 4 is the first of the name block, one before the name itself.
    if (screen.Attr(row, 4) == palette.ChooserColours[ChooserHighlight]) view.highlightedRow = row;
  }
  view.top = RowText(screen, 16, 4, 10);
  view.bottom = RowText(screen, 22, 4, 10);
  return view;
}

// Names(1, 12) gives C01 to C12. The leading zero makes the order by characters the order by
// number; without it C10 would come before C2.
std::vector<std::string> Names(int first, int count) {
  std::vector<std::string> names;
  for (int i = first; i < first + count; ++i) names.push_back((i < 10 ? "C0" : "C") + std::to_string(i));
  return names;
}

// The markers of rows 16 and 22 in UTF-8, the form RowText gives back, while the list writes them
// as code page 437 bytes.
const std::string kTopLine = "──────────";
const std::string kMoreAbove = "┤↑ PLUS ↑├";
const std::string kBottomLine = "▄▄▄▄▄▄▄▄▄▄";
const std::string kMoreBelow = "▄↓ PLUS ↓▄";

// text must have at most 40 characters, or the unsigned subtraction wraps.
std::string PaddedDescription(std::string_view text) { return std::string(text) + std::string(40 - text.size(), ' '); }

TEST(ChooseCatalogFile, ListsTheCataloguesOfTheDirectorySortedWithTheirDescriptions) {
  HostContextRig rig;
  rig.scratch.Put("ZETA.KAT", EmptyCatalogImage("Dernier"));
  rig.scratch.Put("alpha.kat", EmptyCatalogImage("Premier catalogue"));
  // Five characters over the limit, so the cut at 40 shows both on the row and in the entry handed
  // back.
  rig.scratch.Put("BETA.KAT", EmptyCatalogImage(std::string(45, 'b')));
  // Not catalogues: a text file, another product's header, a catalogue
  // under another extension.
  rig.scratch.Put("NOTE.KAT", "bonjour\r\n");
  // The first header line is right and the second is not, so the first alone must not be enough.
  rig.scratch.Put("AUTRE.KAT", "CATALOGUE DE VARNELLE\r\nAutre\r\nx\r\n");
  rig.scratch.Put("CAT.TXT", EmptyCatalogImage("texte"));
  // Down moves from ALPHA to BETA, the second entry by name, and Enter picks it.
  rig.console.Type({keys::Down, keys::Enter});
  CatalogEntry entry;  // empty: the current directory

  ASSERT_TRUE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  const Screen& first = rig.console.frames.at(0);
  const Palette& palette = rig.palette;
  EXPECT_EQ(RowText(first, 12, 6, 35), "▀ OUVERTURE d'un fichier existant ▀");
  const std::string directory = rig.DosRoot() + "\\";
  EXPECT_EQ(RowText(first, 14, 11, static_cast<int>(directory.size())), Cp437ToUtf8(directory));
  ListView view = ViewOf(first, palette);
  EXPECT_EQ(view.names, (std::vector<std::string>{"ALPHA", "BETA", "ZETA", "", ""}));
  EXPECT_EQ(view.highlightedRow, 17);
  EXPECT_EQ(view.top, kTopLine);
  EXPECT_EQ(view.bottom, kBottomLine);
  EXPECT_EQ(RowText(first, 17, 13, 4), ".KAT");
  EXPECT_EQ(RowText(first, 17, 20, 40), PaddedDescription("Premier catalogue"));
  // One column more than the description may fill: the 41st has to be blank.
  EXPECT_EQ(RowText(first, 18, 20, 41), std::string(40, 'b') + " ");
  // Column 76 is the last of the description block, which starts at 19 and is 58 wide.
  EXPECT_EQ(first.Attr(17, 76), palette.ChooserColours[ChooserHighlight]);
  EXPECT_EQ(first.Attr(17, 18), first.Attr(16, 18)) << "the column between the blocks keeps its colour";
  EXPECT_EQ(first.Attr(18, 4), palette.ChooserColours[ChooserLine]);
  EXPECT_EQ(first.cursorRow, 17);
  EXPECT_EQ(first.cursorCol, 5);
  EXPECT_EQ(RowText(first, 24, 23, 52), "↑↓ sélectionne le fichier, Enter effectue :OUVERTURE");
  EXPECT_EQ(first.Attr(24, 23), palette.MainColours[ColourPromptMarked]);

  // The notice shown while the directory is read, taken down before the list.
  bool noticed = false;
  // The notice is gone by the time a key is read, so it has to be looked for among all the screens
  // presented, not in frames.
  for (const Screen& shown : rig.console.presented) {
    noticed = noticed || (RowText(shown, 12).find("Recherche des fichiers de Varnelle dans :") != std::string::npos &&
                          RowText(shown, 13).find("\"" + Cp437ToUtf8(directory) + "\"") != std::string::npos);
  }
  EXPECT_TRUE(noticed);
  EXPECT_EQ(RowText(first, 12).find("Recherche"), std::string::npos);

  EXPECT_EQ(entry.directory, directory);
  EXPECT_EQ(entry.name, "BETA");
  EXPECT_EQ(entry.extension, ".KAT");
  EXPECT_EQ(entry.description, std::string(40, 'b'));
}

TEST(ChooseCatalogFile, EscLeavesTheEntryAsItWas) {
  HostContextRig rig;
  rig.scratch.Put("UN.KAT", EmptyCatalogImage("Un"));
  rig.console.Type(keys::Esc);
  const CatalogEntry before{rig.DosRoot() + "\\", "OLD", ".KAT", "Ancien"};
  CatalogEntry entry = before;

  EXPECT_FALSE(ChooseCatalogFile(rig.ctx, &entry, "FUSION"));

  // FUSION is three letters shorter than OUVERTURE, so the heading is 32 columns, not 35, and the
  // prompt 49, not 52.
  EXPECT_EQ(RowText(rig.console.frames.at(0), 12, 6, 32), "▀ FUSION d'un fichier existant ▀");
  EXPECT_EQ(RowText(rig.console.frames.at(0), 24, 23, 49), "↑↓ sélectionne le fichier, Enter effectue :FUSION");
  EXPECT_EQ(entry.directory, before.directory);
  EXPECT_EQ(entry.name, before.name);
  EXPECT_EQ(entry.description, before.description);
}

// Each key, then what the list shows when the next key is read.
struct ListStep {
  KeyCode key;
  // Counted from 1, as Names counts.
  int firstShown;  // the entry on row 17
  int highlightedRow;
  bool moreAbove, moreBelow;
};

TEST(ChooseCatalogFile, ListKeysMoveTheHighlightAndScrollTwelveFiles) {
  HostContextRig rig;
  for (const std::string& name : Names(1, 12)) rig.scratch.Put(name + ".KAT", EmptyCatalogImage(name));
  // The steps build on each other: each starts from the position the one before it left, so a new
  // step changes what all later ones must expect.
  const std::vector<ListStep> steps = {
      {keys::Down, 1, 18, false, true},
      {keys::Down, 1, 19, false, true},
      {keys::Down, 1, 20, false, true},
      {keys::Down, 1, 21, false, true},
      {keys::Down, 2, 21, true, true},     // one line on
      {keys::End, 8, 21, true, false},     // the last five, the last highlighted
      {keys::End, 8, 21, true, false},     // already on the last entry
      {keys::Down, 8, 21, true, false},    // nothing below
      {keys::Home, 8, 17, true, false},    // the first row of the page
      {keys::Home, 1, 17, false, true},    // then the first entry
      {keys::PgDn, 6, 17, true, true},     // five on
      {keys::Up, 5, 17, true, true},       // one line back
      {keys::PgDn, 8, 21, true, false},    // fewer than five follow: the last five
      {keys::PgUp, 3, 21, true, true},     // five back
      {keys::PgUp, 1, 21, false, true},    // back to the start, on the same row
      {keys::Up, 1, 20, false, true},
  };
  for (const ListStep& step : steps) rig.console.Type(step.key);
  rig.console.Type(keys::Enter);
  CatalogEntry entry;

  ASSERT_TRUE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("after key " + std::to_string(i + 1));
    const ListStep& step = steps[i];
    // Frame 0 is the screen before the first key, so the result of step i is in frame i + 1.
    ListView view = ViewOf(rig.console.frames.at(i + 1), rig.palette);
    EXPECT_EQ(view.names, Names(step.firstShown, 5));
    EXPECT_EQ(view.highlightedRow, step.highlightedRow);
    EXPECT_EQ(view.top, step.moreAbove ? kMoreAbove : kTopLine);
    EXPECT_EQ(view.bottom, step.moreBelow ? kMoreBelow : kBottomLine);
    EXPECT_EQ(rig.console.frames.at(i + 1).cursorRow, step.highlightedRow);
    // The description follows its name through every scroll and redraw.
    const int shown = step.highlightedRow - 17 + step.firstShown;
    EXPECT_EQ(RowText(rig.console.frames.at(i + 1), step.highlightedRow, 20, 3), Names(shown, 1)[0]);
  }
  // The last PgUp leaves the highlight on row 21 with entry 5, and Up moves it to entry 4.
  EXPECT_EQ(entry.name, "C04");
}

// A hundred files is the most the scan lists. The names start at N00, so entry 100 of the list is
// N99.
TEST(ChooseCatalogFile, AHundredFilesPageToTheLastAndBack) {
  HostContextRig rig;
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    names.push_back("N" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    rig.scratch.Put(names.back() + ".KAT", EmptyCatalogImage(names.back()));
  }
  // Two End keys are needed to reach the last file: the first only goes to the last row of the
  // page, the second jumps to the last page.
  rig.console.Type({keys::End, keys::End, keys::PgUp, keys::Home, keys::Up, keys::Esc});
  CatalogEntry entry;

  EXPECT_FALSE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  auto shown = [&](size_t frame) { return ViewOf(rig.console.frames.at(frame), rig.palette); };
  EXPECT_EQ(shown(1).names[4], "N04");  // End: the last row of the first page
  EXPECT_EQ(shown(2).names, (std::vector<std::string>{"N95", "N96", "N97", "N98", "N99"}));
  EXPECT_EQ(shown(2).highlightedRow, 21);
  // The last page starts at entry 96; five back is 91, which is N90.
  EXPECT_EQ(shown(3).names[0], "N90");
  // The highlight was still on row 21 after PgUp, so Home moves it to the top of the page without
  // scrolling.
  EXPECT_EQ(shown(4).highlightedRow, 17);
  // Up on the first row of a later page scrolls back one line.
  EXPECT_EQ(shown(5).names[0], "N89");
  EXPECT_EQ(shown(5).top, kMoreAbove);
}

TEST(ChooseCatalogFile, UpOnTheFirstEntryGoesToTheDirectoryFieldAndDownComesBack) {
  HostContextRig rig;
  rig.scratch.Put("UN.KAT", EmptyCatalogImage("Un"));
  rig.scratch.Put("DEUX.KAT", EmptyCatalogImage("Deux"));
  // The first Down only returns the focus to the list, still on DEUX; the second moves on to UN.
  rig.console.Type({keys::Up, keys::Down, keys::Down, keys::Enter});
  CatalogEntry entry;

  ASSERT_TRUE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  const Screen& inField = rig.console.frames.at(1);
  EXPECT_EQ(RowText(inField, 24, 23, 47), "Entrez un nom et chemin de fichier, puis Enter.");
  EXPECT_EQ(inField.cursorRow, 14);
  // The path and its backslash take DosRoot().size() + 1 columns from 11, so this is the first
  // column after the text, where the editor shows its filler.
  EXPECT_EQ(inField.Char(14, 11 + static_cast<int>(rig.DosRoot().size()) + 1), 0xFA) << "the field is being edited";
  EXPECT_EQ(inField.Attr(14, 11), rig.palette.ChooserColours[ChooserFieldEdit]);
  EXPECT_EQ(ViewOf(inField, rig.palette).highlightedRow, 0);
  EXPECT_EQ(rig.console.frames.at(2).Attr(14, 11), rig.palette.ChooserColours[ChooserField]);
  EXPECT_EQ(entry.name, "UN");  // the list came back on the entry it left
}

TEST(ChooseCatalogFile, AMissingDirectorySaysSoAndATypedOneInLowerCaseIsListed) {
  HostContextRig rig;
  rig.scratch.MakeDirectory("Sub");
  // File contents are code page 437, so the accented description is converted before it is stored.
  rig.scratch.Put("Sub/LA.KAT", EmptyCatalogImage("Dans le sous-répertoire"_cp437));
  std::string typed = rig.DosRoot() + "\\sub";
  // Without the cast to unsigned char, tolower would be undefined for a negative char.
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // With no files to list, the focus is in the field from the start, so no key is needed to get
  // there.
  rig.console.Type(keys::CtrlHome);
  for (char c : typed) rig.console.Type(Char(c));
  // The first Enter reads the typed directory and moves to the list, the second picks its only
  // file.
  rig.console.Type({keys::Enter, keys::Enter});
  CatalogEntry entry{rig.DosRoot() + "\\ABSENT\\", "", "", ""};

  ASSERT_TRUE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  const Screen& missing = rig.console.frames.at(0);
  EXPECT_EQ(RowText(missing, 17, 21, 36), "Le répertoire spécifié n'existe pas.");
  EXPECT_EQ(RowText(missing, 20, 21, 21), "Veuillez recommencer.");
  EXPECT_EQ(RowText(missing, 24, 23, 47), "Entrez un nom et chemin de fichier, puis Enter.");
  const std::string shown = rig.DosRoot() + "\\SUB\\";
  // The screen before the last Enter, when the new directory is already listed.
  const Screen& listed = rig.console.frames.back();
  EXPECT_EQ(RowText(listed, 14, 11, 65), Cp437ToUtf8(PadRight(shown, 65)));
  EXPECT_EQ(RowText(listed, 17, 5, 8), "LA      ");
  // The messages start at column 21 and descriptions at 20, so the second letter of the
  // description stands where the message began.
  EXPECT_EQ(RowText(listed, 17, 21, 5), "ans l") << "the notice is gone";
  EXPECT_EQ(entry.directory, shown);
  EXPECT_EQ(entry.name, "LA");
}

TEST(ChooseCatalogFile, ADirectoryWithoutCataloguesSaysSoAndKeepsTheFocusInTheField) {
  HostContextRig rig;
  rig.scratch.Put("NOTE.KAT", "pas un catalogue");
  // Tab and Enter both ask for the list, which is empty, so the focus drops back to the field each
  // time.
  rig.console.Type({keys::Tab, keys::Enter, keys::Esc});
  CatalogEntry entry;

  EXPECT_FALSE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  for (size_t frame = 0; frame < 3; ++frame) {
    const Screen& screen = rig.console.frames.at(frame);
    EXPECT_EQ(RowText(screen, 18, 21, 27), "Pas de fichiers de Varnelle") << frame;
    EXPECT_EQ(RowText(screen, 19, 21, 19), "dans ce répertoire.") << frame;
    EXPECT_EQ(screen.cursorRow, 14) << frame;
  }
}

TEST(ChooseCatalogFile, EnterInTheFieldReadsTheDirectoryAgainEvenUnchanged) {
  HostContextRig rig;
  rig.scratch.Put("UN.KAT", EmptyCatalogImage("Un"));
  rig.console.Type({keys::Tab, keys::Enter, keys::Down, keys::Enter});
  // The file appears after the first scan and before Enter, so only a second scan can find it.
  rig.console.beforeKey[1] = [&] { rig.scratch.Put("DEUX.KAT", EmptyCatalogImage("Deux")); };
  CatalogEntry entry;

  ASSERT_TRUE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  EXPECT_EQ(ViewOf(rig.console.frames.at(1), rig.palette).names[1], "");
  EXPECT_EQ(ViewOf(rig.console.frames.at(2), rig.palette).names,
            (std::vector<std::string>{"DEUX", "UN", "", "", ""}));
  // The new scan puts the highlight back on the first entry, now DEUX, and Down moves it to UN.
  EXPECT_EQ(entry.name, "UN");
}

TEST(ChooseCatalogFile, F1ShowsTheHelpPageAndPutsTheScreenBack) {
  HostContextRig rig;
  rig.scratch.Put("UN.KAT", EmptyCatalogImage("Un"));
  // Asks for help once from the list and once from the field, which Up reaches because the only
  // file is the first entry.
  rig.console.Type({keys::F1, keys::Space, keys::Up, keys::F1, keys::Space, keys::Esc});
  CatalogEntry entry;

  EXPECT_FALSE(ChooseCatalogFile(rig.ctx, &entry, "OUVERTURE"));

  const auto& frames = rig.console.frames;
  EXPECT_NE(RowText(frames.at(1), 4, 7, 68).find("Ouvrir un catalogue existant"), std::string::npos);
  // The whole screen is compared, characters and colours, so the highlight has to be back on its
  // row too.
  EXPECT_TRUE(frames.at(2).memory == frames.at(0).memory);
  EXPECT_NE(RowText(frames.at(4), 4, 7, 68).find("Ouvrir un catalogue existant"), std::string::npos);
  EXPECT_TRUE(frames.at(5).memory == frames.at(3).memory);
}

}  // namespace
}  // namespace varnelle
