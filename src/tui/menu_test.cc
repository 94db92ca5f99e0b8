/*
 * Runs the menu engine on scripted keys and checks what it returns and what it draws. The layouts
 * below each provoke one kind of movement: wrapping, leaving at an edge, skipping empty slots or
 * landing outside the items. The table of moves checks the final item and key and compares screen
 * memory before and after. Since RunMenu removes its highlight before returning, the highlight
 * tests look at frames recorded during the run instead: frame 0 precedes the first key, frame 1
 * follows it.
 */
#include "tui/menu.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/tui_rig.h"

namespace varnelle {
namespace {

// Neither the layout's default 0x70 nor the 0 of an unlit cell, so a highlight that ignores the
// layout's attribute fails.
constexpr uint8_t kHighlight = 0x30;
constexpr std::array<KeyCode, 3> kMainExits{keys::Enter, keys::F1, keys::Esc};
// The arrows that leave a bar are not listed: an edge exit ends the menu without consulting this
// list.
constexpr std::array<KeyCode, 2> kBarExits{keys::Enter, keys::Esc};

// Nine boxes in three columns. The width of 24 makes the engine colour only the inside of a box,
// so changing it alters what the highlight tests expect.
const MenuLayout kMainMenu{.top = 12, .left = 3, .perColumn = 3, .itemHeight = 3, .itemWidth = 24,
                           .rowGap = 1, .colGap = 2, .cursorRow = 1, .cursorCol = 2,
                           .hotKeys = "COFNVIAGQ", .exitKeys = kMainExits,
                           .highlightAttr = kHighlight};
// A one-line bar that the arrows Up and Down leave.
const MenuLayout kBar{.top = 22, .left = 3, .perColumn = 1, .itemHeight = 1, .itemWidth = 23,
                      .rowGap = 1, .colGap = 3, .cursorRow = 0, .cursorCol = 5, .hotKeys = "ACS",
                      .edgeExits = {1, 0, 1, 0}, .exitKeys = kBarExits,
                      .highlightAttr = kHighlight};
// The command bar under a record: two rows of four, left by Up only.
const MenuLayout kRecordBar{.top = 22, .left = 2, .perColumn = 2, .itemHeight = 1,
                            .itemWidth = 17, .rowGap = 1, .colGap = 3, .cursorRow = 0,
                            .cursorCol = 7, .hotKeys = "PSALEIRD", .edgeExits = {1, 0, 0, 0},
                            .exitKeys = kBarExits, .highlightAttr = kHighlight};
// A column with empty slots (items 2, 4 and 6).
const MenuLayout kGappy{.top = 5, .left = 1, .perColumn = 6, .itemHeight = 1, .itemWidth = 10,
                        .hotKeys = "A B C ", .exitKeys = kBarExits, .highlightAttr = kHighlight};
// Nothing to choose: only the exit keys count.
const MenuLayout kNoItems{.top = 5, .left = 1, .perColumn = 1, .itemHeight = 1, .itemWidth = 10,
                          .hotKeys = "", .exitKeys = kBarExits, .highlightAttr = kHighlight};
// Empty slots only.
const MenuLayout kAllEmpty{.top = 5, .left = 1, .perColumn = 3, .itemHeight = 1, .itemWidth = 10,
                           .hotKeys = "   ", .exitKeys = kBarExits, .highlightAttr = kHighlight};
// Room for four in the column, two items: sideways steps land outside them.
const MenuLayout kShortColumn{.top = 5, .left = 1, .perColumn = 4, .itemHeight = 1, .itemWidth = 10,
                              .hotKeys = "XY", .exitKeys = kBarExits, .highlightAttr = kHighlight};
// A column left by Down, its last two slots empty.
const MenuLayout kDownExitGappy{.top = 5, .left = 1, .perColumn = 4, .itemHeight = 1, .itemWidth = 10,
                                .hotKeys = "AB  ", .edgeExits = {0, 0, 1, 0}, .exitKeys = kBarExits,
                                .highlightAttr = kHighlight};
// Leaves at the right edge and the left edge.
const MenuLayout kSideExits{.top = 3, .left = 1, .perColumn = 1, .itemHeight = 1, .itemWidth = 10,
                            .colGap = 1, .hotKeys = "XYZ", .edgeExits = {0, 1, 0, 1},
                            .exitKeys = kBarExits, .highlightAttr = kHighlight};

struct MenuCase {
  const char* name;
  const MenuLayout* layout;
  // May lie outside the items: 0, or 9 in a menu of six, starts at item 1. A menu without items
  // hands it back unchanged.
  int start;
  // The last key must end the menu and no earlier one may, since RunMenu keeps reading until then.
  std::vector<KeyCode> keys;
  int item;     // item left after the menu ends
  KeyCode key;  // the key that ended it
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, so it
// must stay in the namespace of MenuCase.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

class MenuMoves : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuMoves, EndsOnTheExpectedItemAndKeyWithTheScreenAsDrawn) {
  const MenuCase& c = GetParam();
  TuiRig rig;
  rig.Scribble();
  Screen before = rig.screen;
  for (KeyCode k : c.keys) rig.console.Type(k);
  int item = c.start;
  KeyCode key = 0;
  RunMenu(rig.tui, *c.layout, &item, &key);
  EXPECT_EQ(c.item, item);
  EXPECT_EQ(c.key, key);
  // Catches a menu that ended too early: were Home taken as an exit in HomeAndEnd, two keys would
  // remain.
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_TRUE(rig.screen.memory == before.memory) << "the highlight was not removed";
}

// Sideways wraps shift by the item count: in the main menu Right from 7 gives 7 + 3 - 9 = 1, and
// Left from 2 gives 2 + 9 - 3 = 8. In the short column Right from 2 gives 2 + 4 - 2 = 4, beyond
// its two items, so the item stays. With the last two slots empty, Down from 2 passes 3 and 4,
// then meets the exit edge; the menu ends still on 2. Names become parts of test names, so they
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Grid, MenuMoves,
    ::testing::Values(
        MenuCase{"DownRunsIntoTheNextColumn", &kMainMenu, 1,
                 {keys::Down, keys::Down, keys::Down, keys::Enter}, 4, keys::Enter},
        MenuCase{"UpFromFirstWrapsToLast", &kMainMenu, 1, {keys::Up, keys::Enter}, 9, keys::Enter},
        MenuCase{"DownFromLastWrapsToFirst", &kMainMenu, 9, {keys::Down, keys::Esc}, 1, keys::Esc},
        MenuCase{"RightFromLastColumnWraps", &kMainMenu, 7, {keys::Right, keys::Enter}, 1, keys::Enter},
        MenuCase{"LeftFromFirstColumnWraps", &kMainMenu, 2, {keys::Left, keys::Enter}, 8, keys::Enter},
        MenuCase{"RightMovesAColumn", &kMainMenu, 2, {keys::Right, keys::F1}, 5, keys::F1},
        MenuCase{"HomeAndEnd", &kMainMenu, 5, {keys::Home, keys::End, keys::Enter}, 9, keys::Enter},
        MenuCase{"LowerCaseHotKeyMovesOnly", &kMainMenu, 5, {Char('q'), keys::Enter}, 9, keys::Enter},
        MenuCase{"UpperCaseHotKey", &kMainMenu, 9, {Char('F'), keys::Enter}, 3, keys::Enter},
        MenuCase{"NoSuchHotKey", &kMainMenu, 5, {Char('z'), keys::Enter}, 5, keys::Enter},
        MenuCase{"OwnHotKey", &kMainMenu, 5, {Char('v'), keys::Enter}, 5, keys::Enter},
        MenuCase{"IgnoredKey", &kMainMenu, 5, {keys::F3, keys::Tab, keys::Enter}, 5, keys::Enter},
        // The keypad's Up with NumLock on carries the digit 8: a hot-key
        // character, not a move.
        MenuCase{"KeypadDigitIsNoMove", &kMainMenu, 5, {0x4838, keys::Enter}, 5, keys::Enter},
        MenuCase{"BarDownLeaves", &kBar, 2, {keys::Down}, 2, keys::Down},
        MenuCase{"BarUpLeaves", &kBar, 1, {keys::Up}, 1, keys::Up},
        MenuCase{"BarLeftWraps", &kBar, 1, {keys::Left, keys::Enter}, 3, keys::Enter},
        MenuCase{"BarRightWraps", &kBar, 3, {keys::Right, keys::Enter}, 1, keys::Enter},
        MenuCase{"RecordBarUpOnTopRowLeaves", &kRecordBar, 3, {keys::Up}, 3, keys::Up},
        MenuCase{"RecordBarUpOnBottomRow", &kRecordBar, 4, {keys::Up, keys::Enter}, 3, keys::Enter},
        MenuCase{"RecordBarDownFromLast", &kRecordBar, 8, {keys::Down, keys::Enter}, 1, keys::Enter},
        MenuCase{"RecordBarLeftWraps", &kRecordBar, 2, {keys::Left, keys::Enter}, 8, keys::Enter},
        MenuCase{"RightEdgeLeaves", &kSideExits, 3, {keys::Right}, 3, keys::Right},
        MenuCase{"LeftEdgeLeaves", &kSideExits, 1, {keys::Left}, 1, keys::Left},
        MenuCase{"DownSkipsEmptySlot", &kGappy, 1, {keys::Down, keys::Enter}, 3, keys::Enter},
        MenuCase{"UpSkipsEmptySlots", &kGappy, 5, {keys::Up, keys::Up, keys::Enter}, 1, keys::Enter},
        MenuCase{"EndSkipsUpwards", &kGappy, 1, {keys::End, keys::Enter}, 5, keys::Enter},
        MenuCase{"DownSkipsAndWraps", &kGappy, 5, {keys::Down, keys::Enter}, 1, keys::Enter},
        MenuCase{"SpaceIsNoHotKey", &kGappy, 1, {keys::Space, keys::Enter}, 1, keys::Enter},
        MenuCase{"OutOfRangeStartsAtOne", &kGappy, 9, {keys::Enter}, 1, keys::Enter},
        MenuCase{"ZeroStartsAtOne", &kMainMenu, 0, {keys::Enter}, 1, keys::Enter},
        MenuCase{"NoItemsWaitsForAnExitKey", &kNoItems, 4, {keys::Down, Char('a'), keys::Esc}, 4, keys::Esc},
        MenuCase{"AllEmptyKeepsItsItem", &kAllEmpty, 2, {keys::Down, keys::Up, keys::Enter}, 2, keys::Enter},
        MenuCase{"ShortColumnRightStays", &kShortColumn, 2, {keys::Right, keys::Enter}, 2, keys::Enter},
        MenuCase{"ShortColumnLeftStays", &kShortColumn, 1, {keys::Left, keys::Enter}, 1, keys::Enter},
        MenuCase{"DownInsideAColumnLeftByDown", &kDownExitGappy, 1, {keys::Down, keys::Enter}, 2, keys::Enter},
        MenuCase{"SkippingEmptySlotsReachesTheExitEdge", &kDownExitGappy, 2, {keys::Down}, 2, keys::Down}),
    [](const auto& info) { return info.param.name; });

// The item's top-left cell by the grid arithmetic.
struct Cell {
  int row, col;
};

TEST(MenuHighlight, BoxedItemsHighlightTheirInsideAndCarryTheCursor) {
  // Rows step by height plus gap, 3 + 1 = 4, and columns by 24 + 2 = 26; items run down each
  // column first.
  const std::array<Cell, 9> cells{{{12, 3}, {16, 3}, {20, 3}, {12, 29}, {16, 29}, {20, 29},
                                   {12, 55}, {16, 55}, {20, 55}}};
  for (int item = 1; item <= 9; ++item) {
    TuiRig rig;
    rig.console.Type(keys::Enter);
    // RunMenu writes the final item back, so it gets a copy and not the loop counter.
    int at = item;
    KeyCode key;
    RunMenu(rig.tui, kMainMenu, &at, &key);
    const Screen& seen = rig.console.frames.at(0);
    Cell cell = cells[item - 1];
    for (int r = cell.row; r < cell.row + 3; ++r) {
      for (int c = cell.col; c < cell.col + 24; ++c) {
        // Only the middle row, without two columns at either side: 24 - 4 = 20 columns, from
        // offset 2 to 21.
        bool inside = r == cell.row + 1 && c >= cell.col + 2 && c <= cell.col + 21;
        EXPECT_EQ(inside ? kHighlight : 0, seen.Attr(r, c)) << "item " << item << " " << r << "," << c;
      }
    }
    EXPECT_EQ(cell.row + 1, seen.cursorRow) << "item " << item;
    EXPECT_EQ(cell.col + 2, seen.cursorCol) << "item " << item;
  }
}

TEST(MenuHighlight, BarItemsHighlightAllButTheirFirstTwoColumns) {
  TuiRig rig;
  rig.console.Type({keys::Right, keys::Enter});
  int item = 1;
  KeyCode key;
  RunMenu(rig.tui, kRecordBar, &item, &key);
  // Item 3: grid row 0, column 1, so row 22 from column 2 + 20.
  const Screen& seen = rig.console.frames.at(1);
  // The item spans columns 22 to 38 and is lit from 24. Starting at 20 and ending at 40 also
  // covers the gaps beside it, where a fill that is too wide would show.
  for (int c = 20; c <= 40; ++c) {
    bool lit = c >= 24 && c <= 38;
    EXPECT_EQ(lit ? kHighlight : 0, seen.Attr(22, c)) << c;
  }
  // Row 23 is the gap between the bar's two rows; the second lies on row 24.
  EXPECT_EQ(0, seen.Attr(23, 24)) << "one row high";
  EXPECT_EQ(22, seen.cursorRow);
  EXPECT_EQ(29, seen.cursorCol);
}

TEST(MenuHighlight, MonochromeShowsBlinkingPointersOnEveryRowOfTheItem) {
  TuiRig rig(false);
  rig.screenLibrary.ColourDisplay = false;
  rig.Scribble();
  Screen before = rig.screen;
  rig.console.Type({keys::Down, keys::Enter});
  int item = 1;
  KeyCode key;
  RunMenu(rig.tui, kMainMenu, &item, &key);
  const Screen& seen = rig.console.frames.at(1);  // on item 2, rows 16-18
  for (int r = 16; r <= 18; ++r) {
    // Unlike the highlight, the pointers also cover the box's top and bottom rows. They stand in
    // its outermost columns, 3 and 3 + 24 - 1 = 26.
    EXPECT_EQ(0x10, seen.Char(r, 3)) << r;
    EXPECT_EQ(0x11, seen.Char(r, 26)) << r;
    EXPECT_EQ(kHighlight | 0x80, seen.Attr(r, 3)) << r;
    EXPECT_EQ(kHighlight | 0x80, seen.Attr(r, 26)) << r;
  }
  // Item 1 had a pointer here in frame 0. Its saved cells must be put back before item 2's are
  // saved, because the engine keeps a single image and position.
  EXPECT_EQ(before.Char(12, 3), seen.Char(12, 3)) << "the pointers left item 1";
  EXPECT_TRUE(rig.screen.memory == before.memory);
}

TEST(MenuHighlight, ColourDisplayDrawsNoPointers) {
  TuiRig rig;
  rig.console.Type(keys::Enter);
  int item = 1;
  KeyCode key;
  RunMenu(rig.tui, kMainMenu, &item, &key);
  // The box's middle row in its first column, where a pointer would have left 0x10; the
  // unscribbled screen holds 0.
  EXPECT_EQ(0, rig.console.frames.at(0).Char(13, 3));
}

}  // namespace
}  // namespace varnelle
