#include "browse/record_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/selection.h"
#include "support/browse_rig.h"
#include "text/cp437.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

using Lines = std::vector<std::string>;

// Rows first to last of frame k, columns col to col + count - 1, trailing
// spaces dropped.
Lines Rows(const BrowseRig& rig, size_t k, int first, int last, int col = 4, int count = 40) {
  Lines out;
  for (int row = first; row <= last; ++row) {
    std::string t = rig.At(k, row, col, count);
    t.erase(t.find_last_not_of(' ') + 1);
    out.push_back(t);
  }
  return out;
}

// Ties, a digit and an accented initial, with references and categories.
struct SmallCatalogue : BrowseRig {
  SmallCatalogue() {
    Add("zoo", "Trimestra n° 30"_cp437, 0x0101);
    Add("Zoo", "Trimestra n° 12"_cp437, 0x0305);
    Add("3D Pinball", "[99]", 0x0305);
    Add("Échecs"_cp437, "", 0);
    Add("arcade", "Trimestra n° 12"_cp437, 0x0203);
    Add("Astro", "", 0x0203);
  }
};

TEST(RecordList, TitleOrderGroupsByInitialUnderSharedAndSeparateHeadings) {
  SmallCatalogue rig;
  rig.console.Type(keys::Esc);
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ("Ce catalogue, \"TEST.KAT\", contient 6 fiches au total.", rig.At(0, 3, 14, 53));
  // Equal titles: the newer issue of the magazine first.
  EXPECT_EQ((Lines{"    ┌───╖", "    │ 3 ║      3D Pinball", "    ├───╢", "    │ A ║      arcade",
                   "    ╘═══╝      Astro", "    ┌───╖", "    │ Z ║      zoo", "    ╘═══╝      Zoo",
                   "    ┌───╖", "    │ É ║      Échecs", "    ╘═══╝", ""}),
            Rows(rig, 0, 5, 16));
  EXPECT_EQ("        ", rig.At(0, 5, 19, 8));  // no marker on the first and only page
  EXPECT_EQ("        ", rig.At(0, 20, 19, 8));
  EXPECT_EQ(6, rig.CursorRow(0));
}

TEST(RecordList, ReferenceOrderSharesOneHeadingPerIssueAndPutsNoReferenceLast) {
  SmallCatalogue rig;
  rig.console.Type(keys::Esc);
  BrowseAll(rig.ctx, ByReference);
  EXPECT_EQ((Lines{"┌───────────╖", "│ Trime  30 ║  zoo", "├───────────╢", "│ Trime  12 ║  arcade",
                   "╘═══════════╝  Zoo", "┌───────────╖", "│ Réf.   99 ║  3D Pinball", "├───────────╢",
                   "│  Non Ref. ║  Astro", "╘═══════════╝  Échecs", ""}),
            Rows(rig, 0, 5, 15));
}

TEST(RecordList, CategoryOrderBoxesEachCategoryAndListsTheUncategorisedLast) {
  SmallCatalogue rig;
  rig.console.Type({keys::PgDn, keys::Esc});
  BrowseAll(rig.ctx, ByCategory);
  // No room is left for the last box: the page ends and says there is more.
  EXPECT_EQ((Lines{"", " ┌───────────────────────────────────────╖", " │ Applications:  Acquisition de données ║",
                   " ╘═══════════════════════════════════════╝", "                zoo", " ┌───────────────────────╖",
                   " │ Education:  Grammaire ║", " ╘═══════════════════════╝", "                arcade",
                   "                Astro", " ┌─────────────────────────╖", " │ Divertissement:  Cartes ║",
                   " ╘═════════════════════════╝", "                3D Pinball", "                Zoo",
                   "                ↓ PLUS ↓"}),
            Rows(rig, 0, 5, 20, 3, 60));
  // PgDn: the page's last line begins the next one, under no heading.
  EXPECT_EQ((Lines{"                ↑ PLUS ↑", "                Zoo", " ┌────────────────╖", " │ Sans catégorie ║",
                   " ╘════════════════╝", "                Échecs", ""}),
            Rows(rig, 1, 5, 11, 3, 60));
}

TEST(RecordList, ACategoryBoxOnRow17SendsItsFirstRecordToTheNextPage) {
  BrowseRig rig;
  for (int i = 1; i <= 8; ++i) rig.Add("Jeu " + std::to_string(i), "", 0x0301);
  rig.Add("Virus", "", 0x040C);
  rig.console.Type({keys::End, keys::Down, keys::Esc});
  BrowseAll(rig.ctx, ByCategory);
  const Lines box{" ┌─────────────────────╖", " │ Utilitaires:  Virus ║", " ╘═════════════════════╝"};
  EXPECT_EQ((Lines{box[0], box[1], box[2], "                ↓ PLUS ↓"}), Rows(rig, 0, 17, 20, 3, 60));
  EXPECT_EQ("Jeu 8", rig.At(0, 16, 19, 5));
  EXPECT_EQ(16, rig.CursorRow(1));  // End: the last record of the page
  // Down past it scrolls the list by one: the record comes with its box.
  EXPECT_EQ(box, Rows(rig, 2, 13, 15, 3, 60));
  EXPECT_EQ("Virus", rig.At(2, 16, 19, 5));
  EXPECT_EQ(16, rig.CursorRow(2));
}

TEST(RecordList, EndInCategoryOrderMovesTheTopOnUntilTheLastRecordFits) {
  BrowseRig rig;
  // A box each: three records a page.
  for (int i = 1; i <= 10; ++i) rig.Add("Titre " + std::to_string(i), "", static_cast<uint16_t>(0x0100 + i));
  rig.console.Type({keys::End, keys::End, keys::Esc});
  BrowseAll(rig.ctx, ByCategory);
  EXPECT_EQ("Titre 3", rig.CurrentTitle(1));
  EXPECT_EQ("Titre 10", rig.CurrentTitle(2));
  EXPECT_EQ(17, rig.CursorRow(2));
  EXPECT_EQ((Lines{"Titre 8", "Titre 9", "Titre 10"}),
            (Lines{rig.At(2, 9, 19, 7), rig.At(2, 13, 19, 7), rig.At(2, 17, 19, 8)}));
  EXPECT_EQ("↑ PLUS ↑", rig.At(2, 5, 19, 8));
  EXPECT_EQ("        ", rig.At(2, 20, 19, 8));
}

TEST(RecordList, PgDnOntoAPageOfFewerRecordsStopsOnItsLast) {
  BrowseRig rig;
  // Eleven records under the first box, then a box each.
  for (int i = 10; i < 22; ++i) rig.Add("A" + std::to_string(i), "", 0x0101);
  for (int i = 2; i <= 9; ++i) rig.Add("B" + std::to_string(i), "", static_cast<uint16_t>(0x0100 + i));
  rig.console.Type({keys::End, keys::PgDn, keys::Esc});
  BrowseAll(rig.ctx, ByCategory);
  EXPECT_EQ("A20", rig.CurrentTitle(1));
  EXPECT_EQ(19, rig.CursorRow(1));
  // Ten further down would be past the five records of the next page.
  EXPECT_EQ((Lines{"A20", "A21", "B2", "B3", "B4"}), (Lines{rig.At(2, 6, 19, 3), rig.At(2, 7, 19, 3), rig.At(2, 11, 19, 2),
                                                           rig.At(2, 15, 19, 2), rig.At(2, 19, 19, 2)}));
  EXPECT_EQ("B4", rig.CurrentTitle(2));
  EXPECT_EQ(19, rig.CursorRow(2));
  EXPECT_EQ("↓ PLUS ↓", rig.At(2, 20, 19, 8));
}

TEST(RecordList, ATitleWithoutACharacterFilesUnderABlankAndNoLetterFindsIt) {
  BrowseRig rig;
  rig.Add("");  // the form refuses it, a catalogue file may hold it
  rig.Add("Alpha");
  rig.Add("Bravo");
  rig.console.Type({Char('b'), Char('a'), Char('a'), keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ((Lines{"    ┌───╖", "    │   ║", "    ├───╢", "    │ A ║      Alpha"}), Rows(rig, 0, 5, 8));
  EXPECT_EQ(6, rig.CursorRow(0));
  EXPECT_EQ("Bravo", rig.CurrentTitle(1));
  EXPECT_EQ("Alpha", rig.CurrentTitle(2));  // wrapping past the blank title
  EXPECT_EQ("Alpha", rig.CurrentTitle(3));
}

// "T01" to "T30": one heading, fourteen titles a page.
struct LongList : BrowseRig {
  LongList() {
    for (int i = 1; i <= 30; ++i) Add((i < 10 ? "T0" : "T") + std::to_string(i));
  }
};

TEST(RecordList, PagingEndAndHomeMoveWithinThePageFirst) {
  LongList rig;
  rig.console.Type({keys::PgDn, keys::End, keys::End, keys::Home, keys::Home, keys::PgUp, keys::Up, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ("T01", rig.CurrentTitle(0));
  EXPECT_EQ("        ", rig.At(0, 5, 19, 8));
  EXPECT_EQ("↓ PLUS ↓", rig.At(0, 20, 19, 8));
  // PgDn: the page's last title heads the next page, the bar as far down.
  EXPECT_EQ("T14", rig.Titles(1).front());
  EXPECT_EQ("T27", rig.Titles(1).back());
  EXPECT_EQ("T14", rig.CurrentTitle(1));
  EXPECT_EQ("↑ PLUS ↑", rig.At(1, 5, 19, 8));
  EXPECT_EQ("T27", rig.CurrentTitle(2));  // End: the foot of the page
  EXPECT_EQ("T30", rig.CurrentTitle(3));  // again: the end of the list
  EXPECT_EQ("T17", rig.Titles(3).front());
  EXPECT_EQ("        ", rig.At(3, 20, 19, 8));
  EXPECT_EQ("T17", rig.CurrentTitle(4));  // Home: the top of the page
  EXPECT_EQ("T01", rig.CurrentTitle(5));  // again: the start of the list
  EXPECT_EQ(6, rig.CursorRow(5));
  // At the top of the list PgUp keeps the page and Up does nothing.
  EXPECT_EQ("T01", rig.CurrentTitle(6));
  EXPECT_EQ("T01", rig.CurrentTitle(7));
  EXPECT_EQ(8u, rig.Keys());
}

TEST(RecordList, UpAndDownPastThePageScrollItByOne) {
  LongList rig;
  rig.console.Type({keys::PgDn, keys::Up, keys::End, keys::Down, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ("T14", rig.CurrentTitle(1));
  EXPECT_EQ("T13", rig.CurrentTitle(2));
  EXPECT_EQ(6, rig.CursorRow(2));
  EXPECT_EQ("T13", rig.Titles(2).front());
  EXPECT_EQ("T26", rig.CurrentTitle(3));
  EXPECT_EQ("T27", rig.CurrentTitle(4));
  EXPECT_EQ(19, rig.CursorRow(4));
  EXPECT_EQ("T14", rig.Titles(4).front());
}

TEST(RecordList, ATypedLetterFindsTheNextTitleWithItAndKeepsTheScreenRow) {
  BrowseRig rig;
  for (const char* t : {"Alpha", "Atlas", "Bingo", "Golf", "Gamma", "Kayak", "Kilo"}) rig.Add(t);
  rig.console.Type({keys::Down, keys::Down, Char('k'), Char('K'), Char('K'), Char('x'), Char('a'), keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  auto current = [&](size_t k) { return rig.CurrentTitle(k); };
  EXPECT_EQ("Bingo", current(2));
  // The first K title becomes the page's third item, like Bingo was.
  EXPECT_EQ("Kayak", current(3));
  EXPECT_EQ((std::vector<std::string>{"Gamma", "Golf", "Kayak", "Kilo"}), rig.Titles(3));
  EXPECT_EQ("Kilo", current(4));
  EXPECT_EQ("Kayak", current(5));  // from the last K back to the first
  EXPECT_EQ("Kayak", current(6));  // no title starts with X
  EXPECT_EQ("Alpha", current(7));  // wrapping from the end of the list
}

TEST(RecordList, F9ThreeTimesComesBackToTheFirstOrderOnTheSameRecord) {
  SmallCatalogue rig;
  rig.console.Type({keys::Down, keys::Down, keys::F9, keys::F9, keys::F9, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  auto current = [&](size_t k) { return rig.CurrentTitle(k); };
  EXPECT_EQ("Astro", current(2));
  EXPECT_EQ("│  Non Ref. ║", rig.At(3, rig.CursorRow(3), 4, 13));
  EXPECT_EQ("Astro", current(3));
  EXPECT_EQ("Astro", current(4));
  EXPECT_EQ("Astro", current(5));
  EXPECT_EQ(rig.At(0, 6, 1, 80), rig.At(5, 6, 1, 80));
  EXPECT_EQ(rig.CursorRow(2), rig.CursorRow(5));
  // The header stays.
  EXPECT_EQ(rig.At(0, 3), rig.At(4, 3));
}

TEST(RecordList, AModifiedTitleIsSortedIntoPlaceOnTheRowItWasOn) {
  SmallCatalogue rig;
  rig.console.Type({keys::F4, keys::Home, Char('z'), keys::F4, Char('o'), keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  const size_t back = rig.Keys() - 1;
  EXPECT_EQ("zD Pinball", rig.CurrentTitle(back));
  EXPECT_EQ(6, rig.CursorRow(back));
  EXPECT_EQ("↑ PLUS ↑", rig.At(back, 5, 19, 8));
  EXPECT_EQ((std::vector<std::string>{"zD Pinball", "zoo", "Zoo", "Échecs"}), rig.Titles(back));
  ASSERT_EQ(6, rig.ctx.view.selection.count);
  EXPECT_EQ("zD Pinball", rig.ctx.view.selection.Entry(3)->title);
}

TEST(RecordList, ARecordLostByAFailedChangeLeavesTheListWithAMessage) {
  BrowseRig rig;
  rig.Add("Alpha");
  rig.Add("Bravo");
  // No room on the disk: neither the change nor the old record can be
  // stored again once the old block is gone.
  rig.dos.SetDiskFree(0);
  rig.console.Type({keys::End, keys::F4});
  rig.console.TypeText(" bis");
  rig.console.Type({keys::F4, Char('o'), keys::Enter, keys::Esc, Char('o'), keys::Space, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  const size_t told = rig.Keys() - 2;
  EXPECT_NE(std::string::npos, rig.At(told, 12).find("Une erreur s'est produite en mise à jour de la fiche,"));
  EXPECT_NE(std::string::npos, rig.At(told, 13).find("mais l'original avait déjà été détruit..."));
  EXPECT_EQ((std::vector<std::string>{"Alpha"}), rig.Titles(told + 1));
  EXPECT_EQ("Alpha", rig.CurrentTitle(told + 1));
  EXPECT_EQ(1, rig.ctx.view.selection.count);
}

TEST(RecordList, DeletingTheLastRecordMovesTheBarToTheNewLast) {
  BrowseRig rig;
  rig.Add("Alpha", "", 0, "Jeux");
  rig.Add("Bravo", "", 0, "Jeux");
  rig.Add("Charlie", "", 0, "Arcade");
  rig.console.Type({keys::End, keys::F8, Char('n'), keys::Del, Char('o'), keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ("Voulez-vous vraiment EFFACER cette fiche ? (O/N)", rig.At(2, 24, 15, 48));
  EXPECT_EQ("Charlie", rig.At(2, 3, 17, 7));  // the record is shown while asked about
  EXPECT_EQ("Charlie", rig.CurrentTitle(3));  // N kept it
  EXPECT_EQ("Bravo", rig.CurrentTitle(5));
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo"}), rig.Titles(5));
  EXPECT_EQ("Ce catalogue, \"TEST.KAT\", contient 2 fiches au total.", rig.At(5, 3, 14, 53));
  EXPECT_EQ((std::vector<std::string>{"Jeux:2"}), rig.Index());
  EXPECT_EQ(2u, rig.Stored().size());
}

TEST(RecordList, DeletingTheOnlyRecordEndsTheBrowser) {
  BrowseRig rig;
  rig.Add("Seul", "", 0, "Unique");
  rig.console.Type({keys::F8, Char('o'), keys::Space});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_NE(std::string::npos, rig.At(2, 12).find("Fin des fiches dans cette liste."));
  EXPECT_TRUE(rig.Index().empty());
  EXPECT_TRUE(rig.Stored().empty());
  EXPECT_EQ(0, rig.ctx.view.selection.count);
}

// A deletion that fails before the file changes keeps the record in the
// list and the index; one that fails after the block was freed in the file
// (while wiping it) takes it out of both, as it is gone from the file.
TEST(RecordList, AFailedDeletionLeavesTheListAsTheFileIs) {
  struct Case {
    int failedWrite;
    bool kept;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.failedWrite);
    BrowseRig rig;
    rig.Add("Alpha", "", 0, "Jeux");
    rig.Add("Bravo", "", 0, "Arcade");
    rig.faults.FailNth(IoKind::kWrite, c.failedWrite, dos::kDiskFull, false);
    rig.console.Type({keys::F8, Char('o'), keys::Space, keys::Esc});
    BrowseAll(rig.ctx, ByTitle);
    EXPECT_EQ(0u, rig.console.KeysLeft());
    EXPECT_NE(std::string::npos,
              rig.At(2, 12).find("Erreur de disque pendant l'effacement de la fiche sélectionnée."));
    const std::vector<std::string> titles = c.kept ? std::vector<std::string>{"Alpha", "Bravo"}
                                                   : std::vector<std::string>{"Bravo"};
    EXPECT_EQ(titles, rig.Titles(3));
    EXPECT_EQ(static_cast<int>(titles.size()), rig.ctx.view.selection.count);
    EXPECT_EQ(titles.size(), rig.Stored().size());
    EXPECT_EQ(c.kept ? (std::vector<std::string>{"Arcade:1", "Jeux:1"}) : (std::vector<std::string>{"Arcade:1"}),
              rig.Index());
  }
}

TEST(RecordList, ASelectedRecordGoneFromTheTableIsNotWorkedOn) {
  BrowseRig rig;
  rig.Add("Alpha");
  int bravo = rig.Add("Bravo");
  SelectAll(rig.catalog, &rig.ctx.view.selection);
  ASSERT_EQ(StoreOk, rig.store.DeleteRecord(&bravo));  // the selection still holds its summary
  rig.console.Type({keys::End, keys::F4, keys::Space, keys::Esc});
  BrowseSelection(rig.ctx, ByTitle, "", "x");
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_NE(std::string::npos, rig.At(2, 12).find("Impossible de localiser la fiche sélectionnée !"));
  EXPECT_EQ(rig.CursorRow(1), rig.CursorRow(3));  // no form came up; back on the same row
  ASSERT_EQ(1u, rig.Stored().size());
  EXPECT_EQ("Alpha", rig.Stored()[0].title);
}

TEST(RecordView, PagesThroughTheListAndSaysWhereItEnds) {
  BrowseRig rig;
  rig.Add("Alpha");
  rig.Add("Bravo");
  rig.console.Type({keys::Enter, keys::PgUp, keys::Space, keys::PgDn, keys::PgDn, keys::Space, keys::Esc, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ("Alpha", rig.At(1, 3, 17, 5));
  EXPECT_NE(std::string::npos, rig.At(2, 12).find("Ceci est la première fiche de la liste !"));
  EXPECT_EQ("Bravo", rig.At(4, 3, 17, 5));
  EXPECT_NE(std::string::npos, rig.At(5, 12).find("Ceci est la dernière fiche de la liste !"));
  // Back in the list on the last record viewed.
  EXPECT_EQ("Bravo", rig.CurrentTitle(7));
}

TEST(RecordView, DeletingTheOnlyRecordFromTheViewEndsTheBrowser) {
  BrowseRig rig;
  rig.Add("Seul");
  rig.console.Type({keys::Enter, keys::F8, Char('o'), keys::Space});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_EQ("Voulez-vous vraiment EFFACER cette fiche ? (O/N)", rig.At(2, 24, 15, 48));
  EXPECT_NE(std::string::npos, rig.At(3, 12).find("Fin des fiches dans cette liste."));
  EXPECT_TRUE(rig.Stored().empty());
  EXPECT_EQ(0, rig.ctx.view.selection.count);
}

TEST(RecordView, ARecordChangedInTheViewIsTheOneDeletedNext) {
  BrowseRig rig;
  rig.Add("Alpha");
  rig.Add("Bravo");
  rig.Add("Charlie");
  // Alpha is freed first, so Bravo's old block merges with it and the
  // slots behind move down: the changed Bravo must not be deleted by its
  // old slot number, which now names Charlie.
  int alpha = 1;
  ASSERT_EQ(StoreOk, rig.store.DeleteRecord(&alpha));
  rig.console.Type({keys::Enter, keys::F4, keys::End});
  rig.console.TypeText(" bis, plus longue");
  rig.console.Type({keys::F4, Char('o'), keys::F8, Char('o'), keys::Esc, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  const std::vector<CatalogRecord> stored = rig.Stored();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("Charlie", stored[0].title);
  ASSERT_EQ(1, rig.ctx.view.selection.count);
  EXPECT_EQ("Charlie", rig.ctx.view.selection.Entry(1)->title);
}

TEST(RecordView, ARecordLostByAChangeGivesWayToTheNextOne) {
  BrowseRig rig;
  rig.Add("Alpha");
  rig.Add("Bravo");
  // The old block is freed (three writes), then nothing more can be written.
  rig.faults.FailNth(IoKind::kWrite, 4, dos::kDiskFull, true);
  rig.console.Type({keys::Enter, keys::F4});
  rig.console.TypeText(" bis");
  rig.console.Type({keys::F4, Char('o'), keys::Enter, keys::Esc, Char('o'), keys::Space, keys::Esc, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  const size_t view = rig.Keys() - 2;
  EXPECT_EQ("Bravo", rig.At(view, 3, 17, 5));
  EXPECT_EQ("Bravo", rig.CurrentTitle(view + 1));
  EXPECT_EQ(1, rig.ctx.view.selection.count);
}

TEST(RecordView, NoRecordThatCanBeReadLeavesTheListOnTheRecordItWasOpenedOn) {
  BrowseRig rig;
  rig.Add("Alpha");
  rig.Add("Bravo");
  rig.faults.FailNth(IoKind::kRead, 1, dos::kAccessDenied, true);
  // Bravo, then Alpha, cannot be read; back in the list, F4 tries Bravo again.
  rig.console.Type({keys::End, keys::Enter, keys::Space, keys::Space, keys::F4, keys::Space, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_NE(std::string::npos, rig.At(2, 12).find("Impossible de charger en mémoire la fiche sélectionnée !"));
  EXPECT_EQ("Bravo", rig.CurrentTitle(4));
  EXPECT_NE(std::string::npos, rig.At(5, 12).find("Impossible de charger en mémoire la fiche sélectionnée !"));
}

TEST(RecordView, AChangeThatCouldNotBeStoredShowsTheVersionStoredAgain) {
  BrowseRig rig;
  rig.Add("Alpha");
  rig.Add("Bravo");
  // The longer title needs more room than the disk has; the old version
  // goes back into its own block when the form is left.
  rig.dos.SetDiskFree(0);
  rig.console.Type({keys::Enter, keys::F4});
  rig.console.TypeText(" bis");
  rig.console.Type({keys::F4, Char('o'), keys::Enter, keys::Esc, Char('o'), keys::F5, Char('i'), keys::Esc, keys::Esc});
  BrowseAll(rig.ctx, ByTitle);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  const size_t view = rig.Keys() - 4;
  EXPECT_EQ("Alpha    ", rig.At(view, 3, 17, 9));
  ASSERT_EQ(2u, rig.Stored().size());
  EXPECT_EQ("Alpha", rig.Stored()[0].title);
  // What is printed is what the file holds.
  EXPECT_NE(std::string::npos, rig.printed.text.find("Alpha"));
  EXPECT_EQ(std::string::npos, rig.printed.text.find("Alpha bis"));
}

TEST(RecordView, MarksTheMatchesOfTheSearch) {
  BrowseRig rig;
  rig.Add("Banana");
  rig.ctx.view.terms.SetText("a");
  SelectAll(rig.catalog, &rig.ctx.view.selection);
  rig.ctx.view.selection.kind = KindTitles;
  rig.console.Type({keys::F2, keys::Esc, keys::Esc});
  BrowseSelection(rig.ctx, ByTitle, "", "x");
  const Screen& shown = rig.console.frames.at(1);
  const uint8_t match = rig.palette.MainColours[ColourMatch];
  for (int col = 17; col <= 22; ++col) EXPECT_EQ(col % 2 == 0 ? match : rig.palette.MainColours[ColourField], shown.Attr(3, col)) << col;
}

}  // namespace
}  // namespace varnelle
