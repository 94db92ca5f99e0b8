/*
 * Drives the category field with scripted keys and checks the code, flag and key it hands back,
 * the frames shown while it waits and the screen it leaves. MenuRig draws the record screen; its
 * Run queues keys, copies the screen and calls ChooseCategory on the rig's variables. Two
 * parameterized suites cover paths through the menu and keys typed on the field itself, while the
 * single tests look into console.frames, where frame n is the screen as key n, counted from 0, is
 * read. The last test reaches the menu through RunRecordForm instead. A category code has its
 * group in the high byte and its item in the low byte.
 */
#include "entry/category_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/record_display.h"
#include "entry/record_form.h"
#include "text/strings.h"
#include "support/entry_rig.h"
#include "tui/library_entries.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

struct MenuRig : EntryRig {
  explicit MenuRig(uint16_t start) : category(start) {
    // The library screen has to be on the display first, because ShowRecord writes only the values
    // into it and would otherwise be overdrawn.
    screenLibrary.ShowScreen(screen, 1, 1, kRecordScreen);
    CatalogRecord r;
    r.category = start;
    ShowRecord(tui, r);
  }
  void Run(std::initializer_list<KeyCode> script) {
    console.Type(script);
    // Copied after the record is drawn and before the field shows anything, so comparisons with it
    // reveal what the menu failed to restore.
    before = screen;
    ChooseCategory(ctx, &category, &changed, &key);
    EXPECT_EQ(0u, console.KeysLeft());
  }
  uint16_t category;
  bool changed = false;
  // Starts at 1, so a test that expects 0 also proves that the field wrote the key.
  KeyCode key = 1;
  Screen before;
};

struct PathCase {
  const char* name;
  uint16_t start;
  std::vector<KeyCode> keys;
  uint16_t category;
};
// GoogleTest calls this to describe a parameter; without it a failure would print the raw bytes of
// the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class CategoryPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(CategoryPaths, EndOnTheCategoryChosenAndStayOnTheField) {
  const PathCase& c = GetParam();
  MenuRig rig(c.start);
  // Run takes an initializer_list, which cannot be made from a vector, so the keys are queued here
  // and Run adds none.
  for (KeyCode k : c.keys) rig.console.Type(k);
  rig.Run({});
  EXPECT_EQ(c.category, rig.category);
  // The flag compares the result with the start: confirming 0x0305 again must report no change.
  EXPECT_EQ(c.category != c.start, rig.changed);
  EXPECT_EQ(0, rig.key);
  EXPECT_EQ(Cp437ToUtf8(PadRight(CategoryText(c.category), 60)), RowText(rig.screen, 9, 17, 60));
}

// Each case lists start code, keys and final code. From 0x0305 the first Space opens group 3 on
// item 5; PgDn shows group 4 on item 1, and Down then Enter give 0x0402. With Down, PgDn, PgUp
// instead, group 3 comes back on item 6, giving 0x0306, so each group's place is kept while the
// menu is open. From 0 or the unknown group 7 the group list comes first and needs an Enter of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Menu, CategoryPaths,
    ::testing::Values(
        PathCase{"SpaceGroupThenSub", 0, {keys::Space, Char('u'), keys::Enter, Char('v'), keys::Enter}, 0x040C},
        PathCase{"F2AndRightOpensTheSubList", 0, {keys::F2, keys::Down, keys::Right, keys::Down, keys::Enter}, 0x0202},
        PathCase{"EscInTheGroupsChangesNothing", 0, {keys::Space, keys::Down, keys::Esc}, 0},
        PathCase{"ACategoryOpensItsSubListOnItsItem", 0x0305, {keys::Space, keys::Down, keys::Enter}, 0x0306},
        PathCase{"PgDnShowsTheNextGroup", 0x0305, {keys::Space, keys::PgDn, keys::Down, keys::Enter}, 0x0402},
        PathCase{"PgDnWrapsToTheFirst", 0x0402, {keys::Space, keys::PgDn, keys::Enter}, 0x0101},
        PathCase{"PgUpWrapsToTheLast", 0x0101, {keys::Space, keys::PgUp, keys::End, keys::Enter}, 0x040D},
        PathCase{"EscBackToTheGroupsThenEscCloses", 0x0305, {keys::Space, keys::Down, keys::Esc, keys::Esc}, 0x0305},
        PathCase{"LeftBackToTheGroupsThenAnother", 0x0305,
                 {keys::Space, keys::Left, keys::Up, keys::Enter, keys::Enter}, 0x0201},
        PathCase{"TheRememberedItemOfEachGroup", 0x0305,
                 {keys::Space, keys::Down, keys::PgDn, keys::PgUp, keys::Enter}, 0x0306},
        PathCase{"TheChooserOffersThirteenOfGroupTwo", 0x0201, {keys::Space, keys::End, keys::Enter}, 0x020D},
        // 2/14 and 2/15 have names but no item: the bar starts on the first,
        // and only a move of it chooses another code.
        PathCase{"ACodeBeyondTheCountIsKept", 0x020F, {keys::Space, keys::Enter}, 0x020F},
        PathCase{"ACodeBeyondTheCountIsKeptThroughOtherGroups", 0x020E,
                 {keys::Space, keys::PgDn, keys::PgUp, keys::Esc, keys::Enter, keys::Enter}, 0x020E},
        PathCase{"ACodeBeyondTheCountMovesFromTheFirst", 0x020E, {keys::Space, keys::Down, keys::Enter}, 0x0202},
        PathCase{"AnUnknownGroupAsksForAGroup", 0x0703, {keys::Space, keys::Enter, keys::Enter}, 0x0101},
        PathCase{"TheSameChoiceIsNoChange", 0x0305, {keys::Space, keys::Enter}, 0x0305}),
    [](const auto& info) { return info.param.name; });

struct KeyCase {
  const char* name;
  KeyCode typed;
  KeyCode left;  // the key the field hands back
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
class CategoryKeys : public ::testing::TestWithParam<KeyCase> {};

// The menu stays closed here. A key that leaves the field comes back in rig.key, a dropped one
// gives 0, and the category is untouched in both cases.
TEST_P(CategoryKeys, OtherKeysLeaveTheFieldOrAreDropped) {
  MenuRig rig(0x0101);
  rig.Run({GetParam().typed});
  EXPECT_EQ(GetParam().left, rig.key);
  EXPECT_EQ(0x0101, rig.category);
  EXPECT_FALSE(rig.changed);
}

INSTANTIATE_TEST_SUITE_P(Keys, CategoryKeys,
                         ::testing::Values(KeyCase{"Tab", keys::Tab, keys::Tab}, KeyCase{"Up", keys::Up, keys::Up},
                                           KeyCase{"Down", keys::Down, keys::Down},
                                           KeyCase{"CtrlEnter", keys::CtrlEnter, keys::CtrlEnter},
                                           KeyCase{"F4", keys::F4, keys::F4}, KeyCase{"Left", keys::Left, 0},
                                           KeyCase{"Right", keys::Right, 0}, KeyCase{"Letter", 0x1E61, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(CategoryMenu, TheHintOfARecordWithoutCategoryGoesWithTheKey) {
  MenuRig rig(0);
  rig.Run({keys::Tab});
  // Frame 0 is the field waiting for Tab, the one moment the hint is visible; rig.screen already
  // shows the field after it was left.
  const Screen& waiting = rig.console.frames.at(0);
  const auto& mc = rig.palette.MainColours;
  // The hint has 32 characters, and 28 spaces fill the 60 columns of the field.
  EXPECT_EQ("Tapez F2 ou Espace pour le menu." + std::string(28, ' '), RowText(waiting, 9, 17, 60));
  EXPECT_EQ(mc[ColourFieldEdit], waiting.Attr(9, 50));
  EXPECT_EQ((std::pair<int, int>{9, 17}), rig.CursorAt(0));
  EXPECT_EQ(std::string(60, ' '), RowText(rig.screen, 9, 17, 60));
  // Leaving must also take back the editing colour, over the whole field from column 17 to 76 and
  // on the markers at either side.
  for (int c = 17; c <= 76; ++c) EXPECT_EQ(mc[ColourField], rig.screen.Attr(9, c));
  EXPECT_EQ(mc[ColourFieldMarker], rig.screen.Attr(9, 16));
  EXPECT_EQ(mc[ColourFieldMarker], rig.screen.Attr(9, 77));
}

TEST(CategoryMenu, TheBoxesStandAtTheirPlacesAndTheScreenComesBack) {
  MenuRig rig(0);
  // Frame 2 has the bar moved by 'd', frame 3 the list opened by Enter, frame 4 the list after
  // PgDn, and frame 5 the groups after the first Esc. The second Esc closes the menu.
  rig.Run({keys::Space, Char('d'), keys::Enter, keys::PgDn, keys::Esc, keys::Esc});
  const auto& fc = rig.palette.FormColours;
  // The groups: a single frame at row 9, column 17, 6 x 27, names at column 20.
  const Screen& groups = rig.console.frames.at(2);
  EXPECT_EQ("┌" + std::string() + "─", RowText(groups, 9, 17, 2));
  EXPECT_EQ("┐", RowText(groups, 9, 43, 1));
  EXPECT_EQ("└", RowText(groups, 14, 17, 1));
  EXPECT_EQ("Applications", RowText(groups, 10, 20, 12));
  EXPECT_EQ("Utilitaires", RowText(groups, 13, 20, 11));
  EXPECT_EQ(fc[FormFrame], groups.Attr(9, 17));
  EXPECT_EQ(fc[FormInside], groups.Attr(11, 30));
  EXPECT_EQ(fc[FormHighlight], groups.Attr(12, 18));  // D: Divertissement, row 12
  EXPECT_EQ(fc[FormHighlight], groups.Attr(12, 42));
  // Divertissement's 15 sub-categories: the box from row 12 would pass row
  // 22, so it stands at row 7, 17 x 30 from column 44; the group stays marked.
  const Screen& subs = rig.console.frames.at(3);
  EXPECT_EQ("┌", RowText(subs, 7, 44, 1));
  // 15 items and two frame lines make 17 rows, so a box starting at row 7 ends at row 23 with its
  // last item on row 22.
  EXPECT_EQ("┘", RowText(subs, 23, 73, 1));
  EXPECT_EQ("Animation", RowText(subs, 8, 47, 9));
  EXPECT_EQ("Divers", RowText(subs, 22, 47, 6));
  EXPECT_EQ(fc[FormHighlight], subs.Attr(8, 45));
  EXPECT_EQ(fc[FormChosen], subs.Attr(12, 18));
  // PgDn: Utilitaires at row 9 (13 items fit), the mark moves to its group.
  const Screen& next = rig.console.frames.at(4);
  EXPECT_EQ("┌", RowText(next, 9, 44, 1));
  EXPECT_EQ("Compression", RowText(next, 10, 47, 11));
  EXPECT_EQ(fc[FormChosen], next.Attr(13, 18));
  EXPECT_EQ(fc[FormInside], next.Attr(12, 18));
  // Row 7 held the top line of the taller box. The new one starts at row 9 and does not cover it,
  // so the screen beneath must have been put back first.
  EXPECT_EQ(RowText(rig.before, 7, 44, 30), RowText(next, 7, 44, 30));  // the old box gone
  // Esc: back to the groups without the sub box.
  const Screen& again = rig.console.frames.at(5);
  // Row 20 lay inside both lists, so this text returns only if the second box was removed too.
  EXPECT_EQ(RowText(rig.before, 20, 44, 30), RowText(again, 20, 44, 30));
  EXPECT_EQ(fc[FormHighlight], again.Attr(13, 18));
  // Closed: the screen as it was, the category field aside.
  for (int r = 1; r <= 25; ++r) {
    if (r == 9) continue;
    EXPECT_EQ(RowText(rig.before, r), RowText(rig.screen, r)) << r;
  }
}

TEST(CategoryMenu, BackInTheGroupsAnotherGroupTakesTheMarkAlone) {
  MenuRig rig(0x0305);
  // Divertissement's list, Esc to the groups, Education chosen instead.
  rig.Run({keys::Space, keys::Esc, keys::Up, keys::Enter, keys::Esc, keys::Esc});
  const auto& fc = rig.palette.FormColours;
  // Frame 4 is read after Space, Esc, Up and Enter, when the list of group 2 is open.
  const Screen& education = rig.console.frames.at(4);
  // The 13 items again put the box at row 9, though the group itself is on row 11.
  EXPECT_EQ("Chimie", RowText(education, 10, 47, 6));
  EXPECT_EQ(fc[FormChosen], education.Attr(11, 18));
  // The whole inner width of row 12 is checked, since the mark of the group opened first must be
  // gone in every column.
  for (int c = 18; c < 43; ++c) EXPECT_EQ(fc[FormInside], education.Attr(12, c)) << c;
  EXPECT_EQ(0x0305, rig.category);
}

TEST(CategoryMenu, TheFormTakesTheChosenCategoryAsAChangeAndStaysOnTheField) {
  EntryRig rig;
  rig.screenLibrary.ShowScreen(rig.screen, 1, 1, kRecordScreen);
  CatalogRecord record;
  record.title = "T";
  ShowRecord(rig.tui, record);
  bool modified = false;
  // Four Tabs lead from field 1 to field 5. Space opens the groups, 'e' moves to Education, and
  // the two Enters open its list and take item 1, hence 0x0201. The next Tab is key 8, so frame 8
  // shows the form after the menu.
  rig.console.Type({keys::Tab, keys::Tab, keys::Tab, keys::Tab, keys::Space, Char('e'), keys::Enter, keys::Enter,
                    keys::Tab, keys::F4, Char('o')});
  RunRecordForm(rig.ctx, record, &modified);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_TRUE(modified);
  EXPECT_EQ(0x0201, record.category);
  EXPECT_EQ((std::pair<int, int>{9, 17}), rig.CursorAt(8));  // back on the field after the menu
  EXPECT_EQ("Education:  Chimie", RowText(rig.console.frames.at(8), 9, 17, 18));
}

}  // namespace
}  // namespace varnelle
