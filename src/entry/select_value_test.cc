/*
 * Runs SelectValue on a TuiRig whose keys are queued before the call, then looks at what it leaves
 * behind. A table of cases checks the value, the ending key and the changed flag for stepping,
 * wrapping, letters, arrows and start values out of range; two further tests read the screen.
 * Every key list has to finish with a key that ends the selector, since its loop returns on
 * nothing else.
 */
#include "entry/select_value.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/tui_rig.h"

namespace varnelle {
namespace {

constexpr std::array<KeyCode, 2> kExits{keys::Enter, keys::Esc};
// SelectField holds only a span over its texts, so these arrays need static storage: one local to
// Box() would be gone before the selector read it.
constexpr std::array<std::string_view, 2> kToggle{" ", "\x04"};
constexpr std::array<std::string_view, 2> kKinds{"Sommaire", "Complet"};
constexpr std::array<std::string_view, 3> kThree{"Un", "Deux", "Trois"};

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

// One run: start may lie outside the field's range, and the keys are typed in order, the last one
// ending the selector.
struct SelectCase {
  const char* name;
  SelectField field;
  uint8_t start;
  std::vector<KeyCode> keys;
  uint8_t value;  // left in the value
  KeyCode key;    // the key that ended the selector
  // Measured from the start value after it is brought into range: 5 in a box becomes 0, and Enter
  // then leaves this false.
  bool changed;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

SelectField Box(EdgeExits edges = {0, 0, 0, 0}) {
  return {.row = 13, .column = 56, .width = 1, .minValue = 0, .maxValue = 1, .optionTexts = kToggle,
          .edges = edges, .exitKeys = kExits, .normalAttr = 0x1F, .editAttr = 0x70};
}
SelectField Kinds() {
  return {.row = 11, .column = 22, .width = 10, .minValue = 0, .maxValue = 1, .optionTexts = kKinds,
          .exitKeys = kExits, .normalAttr = 0x1F, .editAttr = 0x70};
}
// The range starts at 3, so value and text index differ: 4 shows kThree[1], "Deux".
SelectField Three() {
  return {.row = 4, .column = 5, .width = 6, .minValue = 3, .maxValue = 5, .optionTexts = kThree,
          .exitKeys = kExits, .normalAttr = 0x1F, .editAttr = 0x70};
}

class SelectValueRuns : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectValueRuns, LeavesTheValueTheKeyAndTheChangedFlag) {
  const SelectCase& c = GetParam();
  TuiRig rig;
  for (KeyCode k : c.keys) rig.console.Type(k);
  uint8_t value = c.start;
  KeyCode key = 0;
  bool changed = false;
  SelectValue(rig.tui, c.field, &value, &key, &changed);
  // A key left over would mean that an earlier one had ended the selector.
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_EQ(c.value, value);
  EXPECT_EQ(c.key, key);
  EXPECT_EQ(c.changed, changed);
}

// The names become test names, so they must be unique and hold no spaces. In the last case 't'
// typed on 3 passes 4, "Deux", and stops at 5, "Trois".
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectValueRuns,
    ::testing::Values(
        SelectCase{"SpaceTurnsABoxOn", Box(), 0, {keys::Space, keys::Enter}, 1, keys::Enter, true},
        SelectCase{"SpaceTwiceComesBack", Box(), 0, {keys::Space, keys::Space, keys::Esc}, 0, keys::Esc, false},
        SelectCase{"BackspaceFlipsToo", Box(), 1, {keys::Backspace, keys::Enter}, 0, keys::Enter, true},
        SelectCase{"LettersDoNothingOnABox", Box(), 0, {Char('x'), Char('M'), keys::Enter}, 0, keys::Enter, false},
        SelectCase{"UpWithoutNeighbourStays", Box(), 0, {keys::Up, keys::Space, keys::Enter}, 1, keys::Enter, true},
        SelectCase{"UpWithNeighbourEnds", Box({6, 0, 0, 0}), 0, {keys::Space, keys::Up}, 1, keys::Up, true},
        SelectCase{"EachEdgeByItsOwnByte", Box({0, 1, 0, 0}), 0, {keys::Left, keys::Down, keys::Up, keys::Right},
                   0, keys::Right, false},
        SelectCase{"OtherKeysIgnored", Box(), 0, {keys::F4, keys::Tab, keys::Space, keys::Esc}, 1, keys::Esc, true},
        SelectCase{"CShowsComplet", Kinds(), 0, {Char('c'), keys::Enter}, 1, keys::Enter, true},
        SelectCase{"SComesBackToSommaire", Kinds(), 1, {Char('S'), keys::Enter}, 0, keys::Enter, true},
        SelectCase{"ALetterOfTheCurrentValueStays", Kinds(), 1, {Char('c'), keys::Enter}, 1, keys::Enter, false},
        SelectCase{"AnUnknownLetterStays", Kinds(), 1, {Char('z'), keys::Enter}, 1, keys::Enter, false},
        SelectCase{"OutOfRangeStartsAtTheSmallest", Box(), 5, {keys::Enter}, 0, keys::Enter, false},
        SelectCase{"BelowRangeToo", Three(), 1, {keys::Space, keys::Enter}, 4, keys::Enter, true},
        SelectCase{"SpaceWrapsAfterTheLargest", Three(), 5, {keys::Space, keys::Enter}, 3, keys::Enter, true},
        SelectCase{"BackspaceWrapsBeforeTheSmallest", Three(), 3, {keys::Backspace, keys::Enter}, 5, keys::Enter,
                   true},
        SelectCase{"LetterStepsForwardToTheNextMatch", Three(), 3, {Char('t'), keys::Enter}, 5, keys::Enter, true}),
    [](const auto& info) { return info.param.name; });

TEST(SelectValue, ShowsEachValuePaddedWithTheEditColourThenTheNormalOne) {
  TuiRig rig;
  rig.Scribble();
  // Markers in the columns on either side of the field, which covers 22 to 31.
  rig.screen.Attr(11, 21) = 0x42;
  rig.screen.Attr(11, 32) = 0x43;
  rig.console.Type({Char('C'), keys::Enter});
  uint8_t value = 0;
  KeyCode key = 0;
  bool changed = false;
  SelectValue(rig.tui, Kinds(), &value, &key, &changed);
  ASSERT_EQ(2u, rig.console.frames.size());
  const Screen& first = rig.console.frames[0];
  EXPECT_EQ("Sommaire  ", RowText(first, 11, 22, 10));
  EXPECT_EQ("Complet   ", RowText(rig.console.frames[1], 11, 22, 10));
  // The frame kept from the first key has the editing colour; the live screen, read after the
  // return, has the normal one.
  for (int c = 22; c < 32; ++c) {
    EXPECT_EQ(0x70, first.Attr(11, c)) << c;
    EXPECT_EQ(0x1F, rig.screen.Attr(11, c)) << c;
  }
  EXPECT_EQ(0x42, rig.screen.Attr(11, 21));  // nothing outside the field
  EXPECT_EQ(0x43, rig.screen.Attr(11, 32));
  // Row 11 in the high byte, column 22 in the low one.
  EXPECT_EQ(0x0B16, rig.keyboard.GetCursor());
}

TEST(SelectValue, ALongerTextIsNotCut) {
  TuiRig rig;
  rig.console.Type(keys::Enter);
  uint8_t value = 4;
  KeyCode key = 0;
  bool changed = false;
  SelectField narrow = Three();
  // Narrower than the four letters of "Deux": the width pads a text but does not limit it.
  narrow.width = 2;
  SelectValue(rig.tui, narrow, &value, &key, &changed);
  EXPECT_EQ("Deux", RowText(rig.screen, 4, 5, 4));
}

}  // namespace
}  // namespace varnelle
