/*
 * Runs ChooseItem on two fixed lists, one with gap lines and one without, over a scribbled screen.
 * The parameterized suite checks the final index, the exit key and that the screen comes back
 * unchanged. The single tests cover what the end result cannot show: the bar and cursor in the
 * frames recorded at each key read, a hot key that is also an exit key, and the pointers of a
 * display without colours.
 */
#include "entry/choose_item.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/tui_rig.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr uint8_t kHighlight = 0x1F;
// Keys outside this set, such as Tab or F4, must leave the chooser running.
constexpr std::array<KeyCode, 3> kExits{keys::Enter, keys::Esc, keys::F1};
// The view and search commands: 8 items and 12 gap lines.
const ChoiceList kCommands{.top = 3, .column = 4, .cursorOffset = 3, .width = 26,
                           .hotKeys = "V V V   R R R   R  Q", .exitKeys = kExits,
                           .highlightAttr = kHighlight};
// Item i is on row 9 + i and the bar covers columns 18 to 42; the cursor stands at column 20.
const ChoiceList kGroups{.top = 10, .column = 18, .cursorOffset = 2, .width = 25, .hotKeys = "AEDU",
                         .exitKeys = kExits, .highlightAttr = kHighlight};

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

struct ChooseCase {
  const char* name;
  const ChoiceList* list;
  int start;
  std::vector<KeyCode> keys;
  int index;
  KeyCode key;
};
void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.name; }

class ChooseItemMoves : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseItemMoves, EndsOnTheExpectedItemAndKeyWithTheScreenAsDrawn) {
  const ChooseCase& c = GetParam();
  TuiRig rig;
  rig.Scribble();
  const Screen before = rig.screen;
  for (KeyCode k : c.keys) rig.console.Type(k);
  int index = c.start;
  KeyCode key = 0;
  ChooseItem(rig.tui, *c.list, &index, &key);
  // A key left over would mean that the chooser ended before the script did.
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_EQ(c.index, index);
  EXPECT_EQ(c.key, key);
  // Compares characters and attributes of the whole screen. This holds for the colour display
  // only, as the pointers used without colours leave blanks behind.
  EXPECT_TRUE(before.memory == rig.screen.memory);
}

// In kCommands the V items are 1, 3 and 5 and the next item is 9, so Down from 5 passes 6 to 8,
// and three V keys from 1 visit 3, 5 and 1. In kGroups a start of 9 puts the bar on item 1 but
// stays 9 through Tab and Enter; Down then gives 2. A start of 0 with 'a' gives 1 although the bar
// stays put, because a hot key stores its item.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChooseItemMoves,
    ::testing::Values(
        ChooseCase{"DownJumpsOverTheGap", &kCommands, 1, {keys::Down, keys::Enter}, 3, keys::Enter},
        ChooseCase{"DownOverTheWidestGap", &kCommands, 5, {keys::Down, keys::Enter}, 9, keys::Enter},
        ChooseCase{"UpOverAGap", &kCommands, 9, {keys::Up, keys::Esc}, 5, keys::Esc},
        ChooseCase{"UpFromTheFirstGoesToTheLast", &kCommands, 1, {keys::Up, keys::Enter}, 20, keys::Enter},
        ChooseCase{"DownFromTheLastGoesToTheFirst", &kCommands, 20, {keys::Down, keys::Enter}, 1, keys::Enter},
        ChooseCase{"HomeAndEnd", &kCommands, 9, {keys::End, keys::F1}, 20, keys::F1},
        ChooseCase{"Home", &kCommands, 9, {keys::Home, keys::Enter}, 1, keys::Enter},
        ChooseCase{"HotKeyVisitsItsItemsInTurn", &kCommands, 1, {Char('v'), Char('v'), Char('V'), keys::Enter}, 1,
                   keys::Enter},
        ChooseCase{"HotKeyOnce", &kCommands, 1, {Char('v'), keys::Enter}, 3, keys::Enter},
        ChooseCase{"HotKeyOfAnotherGroup", &kCommands, 3, {Char('r'), keys::Enter}, 9, keys::Enter},
        ChooseCase{"HotKeyOfTheOnlyItemStays", &kCommands, 20, {Char('q'), keys::Enter}, 20, keys::Enter},
        ChooseCase{"NonExitKeysIgnored", &kGroups, 2, {keys::Left, keys::Tab, keys::F4, keys::Enter}, 2,
                   keys::Enter},
        ChooseCase{"UpperCasedHotKeyCanBeAnExitKey", &kGroups, 1, {Char('u'), keys::Esc}, 4, keys::Esc},
        ChooseCase{"OutOfRangeIsKeptWhenTheBarStays", &kGroups, 9, {keys::Tab, keys::Enter}, 9, keys::Enter},
        ChooseCase{"OutOfRangeMovesFromTheFirst", &kGroups, 9, {keys::Down, keys::Enter}, 2, keys::Enter},
        ChooseCase{"OutOfRangeBackOnTheFirstIsChosen", &kGroups, 9, {keys::Down, keys::Up, keys::Enter}, 1,
                   keys::Enter},
        ChooseCase{"OutOfRangeHotKeyOfTheFirstIsChosen", &kGroups, 0, {Char('a'), keys::Enter}, 1, keys::Enter}),
    [](const auto& info) { return info.param.name; });

TEST(ChooseItem, AHotKeyListedAsExitEndsUpperCased) {
  TuiRig rig;
  // Enter is no exit key here, so the run can end only through the letter.
  constexpr std::array<KeyCode, 1> exits{0x1E41};  // 'A' on the US keyboard
  ChoiceList list = kGroups;
  list.exitKeys = exits;
  // 'e' moves to item 2 and goes on. 'a' is upper-cased, moves back to item 1 and only then is
  // compared with the exit keys, so one key both moves and ends.
  rig.console.Type({Char('e'), Char('a')});
  int index = 1;
  KeyCode key = 0;
  ChooseItem(rig.tui, list, &index, &key);
  EXPECT_EQ(1, index);
  EXPECT_EQ(0x1E41, key);
}

TEST(ChooseItem, TheBarLightsTheItemsRowWithTheCursorInside) {
  TuiRig rig;
  rig.Scribble();
  rig.console.Type({keys::Down, keys::Enter});
  int index = 1;
  KeyCode key = 0;
  ChooseItem(rig.tui, kGroups, &index, &key);
  // Frame 1 is recorded while the chooser waits for Enter, with the bar already on item 2.
  const Screen& second = rig.console.frames.at(1);
  for (int c = 18; c < 43; ++c) EXPECT_EQ(kHighlight, second.Attr(11, c)) << c;
  EXPECT_NE(kHighlight, second.Attr(11, 17));
  EXPECT_NE(kHighlight, second.Attr(11, 43));
  EXPECT_NE(kHighlight, second.Attr(10, 18));  // the first item's bar was taken away
  EXPECT_EQ(rig.console.frames[0].Char(11, 18), second.Char(11, 18));  // no pointers in colour
  // The row is in the high byte and the column in the low byte: 0x0B is row 11, 0x14 is column 20.
  EXPECT_EQ(0x0B14, rig.keyboard.GetCursor());
}

TEST(ChooseItem, MonochromeShowsBlinkingPointersAndBlanksThemAfter) {
  TuiRig rig;
  rig.Scribble();
  // The chooser looks at this flag each time it shows the bar, so it has to be cleared before the
  // call.
  rig.screenLibrary.ColourDisplay = false;
  const Screen before = rig.screen;
  rig.console.Type({keys::Down, keys::Enter});
  int index = 1;
  KeyCode key = 0;
  ChooseItem(rig.tui, kGroups, &index, &key);
  const Screen& first = rig.console.frames.at(0);
  EXPECT_EQ(0x10, first.Char(10, 18));
  EXPECT_EQ(0x11, first.Char(10, 42));
  // Blinking is bit 7 of the attribute, so 0x1F becomes 0x9F; the cells between the pointers keep
  // 0x1F.
  EXPECT_EQ(kHighlight | 0x80, first.Attr(10, 18));
  EXPECT_EQ(kHighlight | 0x80, first.Attr(10, 42));
  EXPECT_EQ(kHighlight, first.Attr(10, 19));
  // After each key the pointer cells are blank in the item's own colour.
  for (int row : {10, 11}) {
    // Both ends of both rows are checked, because the bar stood on item 1 for Down and on item 2
    // for Enter.
    for (int col : {18, 42}) {
      EXPECT_EQ(' ', rig.screen.Char(row, col));
      EXPECT_EQ(before.Attr(row, col), rig.screen.Attr(row, col));
    }
    // The cell beside the pointer gets its old character back; only the two ends are blanked.
    EXPECT_EQ(before.Char(row, 19), rig.screen.Char(row, 19));
  }
}

}  // namespace
}  // namespace varnelle
