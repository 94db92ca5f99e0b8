/*
 * Drives EditLine with scripted keys and checks the text, the ending key, the cursor, the beeps
 * and the look of the field. Most tests are tables of cases run through the fixture's Edit, which
 * queues the keys first and then lets the editor consume them. The screen, console and editor
 * state live as long as one test, so a setting such as insert mode carries over from case to case
 * unless the loop sets it. The character sets, the start-up cursor and CarryOverWord are tested
 * without the fixture.
 */
#include "tui/line_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/script_console.h"
#include "text/cp437.h"
#include "tui/video.h"

namespace varnelle {
namespace {

using Keys = std::vector<KeyCode>;

// Lets a case join typed text and named keys, as in T("cd") + Keys{Enter}.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The keys that type a text.
Keys T(std::string_view cp437) {
  Keys out;
  // The cast keeps characters from 0x80 up from turning negative where char is signed.
  for (char c : cp437) out.push_back(KeyForCharacter(static_cast<uint8_t>(c)));
  return out;
}

constexpr int kRow = 5, kCol = 10;
constexpr uint8_t kNormal = 0x07, kEdit = 0x70;
constexpr std::array<KeyCode, 2> kEnterTab = {keys::Enter, keys::Tab};
// Space is listed on purpose: it has a printable character byte, so it must be typed even though
// it is named as an exit key.
constexpr std::array<KeyCode, 3> kWithEsc = {keys::Enter, keys::Esc, keys::Space};
// The order is up, right, down, left, as the arrow cases below show.
constexpr EdgeExits kNoExits{0, 0, 0, 0};

struct Outcome {
  std::string text;
  bool changed;
  KeyCode key;
  int cursor;  // characters left of the cursor when editing ended
  int bells;
};

struct LineEditorTest : ::testing::Test {
  Screen screen;
  ScriptConsole console;
  // Built from the screen and the console, so it must be declared after both.
  Keyboard kb{screen, console};
  EditorState st;

  Outcome Edit(std::string text, int maxLength, const Keys& typed, EdgeExits exits = kNoExits,
               KeyList exitKeys = kEnterTab, const CharSet& chars = TextCharSet(), bool upper = false) {
    // The whole script is queued before the editor starts, so it has to contain the key that ends
    // the edit.
    for (KeyCode k : typed) console.Type(k);
    KeyCode key = 0;
    bool changed = false;
    // The console's count runs on through the test, so only the difference belongs to this edit.
    int bells = console.bells();
    EditLine(kb, st, kRow, kCol, &text, maxLength, upper, chars, exits, exitKeys, &key, &changed, kNormal,
             kEdit);
    // A key left over would also be read by the next edit in the same test and spoil its result.
    EXPECT_EQ(console.KeysLeft(), 0u) << "editing ended before the last key";
    // EditLine doesn't move the cursor once the loop has ended, so the screen still shows where
    // editing stopped.
    return {text, changed, key, screen.cursorCol - kCol, console.bells() - bells};
  }
};

TEST_F(LineEditorTest, KeysAndTheirResults) {
  using namespace keys;
  struct Case {
    const char* name;
    std::string text;
    int maxLength;
    bool insert;
    Keys typed;
    // Reads as text, changed, key, cursor, beeps. The cursor may lie past the stored text: two
    // spaces typed after "ab" leave it at 4 although they are trimmed off.
    Outcome want;
  } cases[] = {
      {"too long: cut, changed", "abcdefgh", 5, false, {Enter}, {"abcde", true, Enter, 5, 0}},
      {"unchanged keeps trailing spaces", "ab  ", 10, false, {Tab}, {"ab  ", false, Tab, 4, 0}},
      {"added spaces only", "ab", 10, false, T("  ") + Keys{Enter}, {"ab", true, Enter, 4, 0}},
      {"typing appends", "ab", 10, false, T("cd") + Keys{Enter}, {"abcd", true, Enter, 4, 0}},
      {"overwrite", "abcde", 10, false, {Home, Right, 'X', Enter}, {"aXcde", true, Enter, 2, 0}},
      {"insert pushes last out", "abcde", 5, true, {Home, 'x', Enter}, {"xabcd", true, Enter, 1, 0}},
      {"insert in middle", "abc", 10, true, {Left, 'x', Enter}, {"abxc", true, Enter, 3, 0}},
      {"full text, cursor at end beeps", "abcde", 5, true, {'x', Enter}, {"abcde", false, Enter, 5, 1}},
      {"full, overwrite at end beeps", "abcde", 5, false, {'x', Enter}, {"abcde", false, Enter, 5, 1}},
      {"typed then undone", "ab", 10, false, {'c', Backspace, Enter}, {"ab", false, Enter, 2, 0}},
      {"backspace", "abc", 10, false, {Left, Backspace, Enter}, {"ac", true, Enter, 1, 0}},
      {"backspace at 0 beeps", "abc", 10, false, {Home, Backspace, Enter}, {"abc", false, Enter, 0, 1}},
      {"del", "abc", 10, false, {Home, Del, Enter}, {"bc", true, Enter, 0, 0}},
      {"del at end is silent", "abc", 10, false, {Del, Enter}, {"abc", false, Enter, 3, 0}},
      {"home, end", "abc", 10, false, {Home, End, Left, Enter}, {"abc", false, Enter, 2, 0}},
      {"ctrl-end", "abcdef", 10, false, {Home, Right, Right, CtrlEnd, Enter}, {"ab", true, Enter, 2, 0}},
      {"ctrl-home", "abcdef", 10, false, {Left, Left, CtrlHome, Enter}, {"ef", true, Enter, 0, 0}},
      {"ctrl-home at 0", "abc", 10, false, {Home, CtrlHome, Enter}, {"abc", false, Enter, 0, 0}},
      {"other control key ignored silently", "a", 10, false, {F1, Esc, ShiftTab, Enter}, {"a", false, Enter, 1, 0}},
      {"keypad digit is typed", "", 10, false, {0x4838, 0x5032, Enter}, {"82", true, Enter, 2, 0}},
      {"0xFF refused", "", 10, false, {0x00FF, 0x00FE, Enter}, {"\xFE", true, Enter, 1, 1}},
      {"empty field", "", 10, false, {Enter}, {"", false, Enter, 0, 0}},
  };
  for (const Case& c : cases) {
    // Set for each case, because the editor keeps the mode it was left in.
    st.insertMode = c.insert;
    Outcome got = Edit(c.text, c.maxLength, c.typed);
    EXPECT_EQ(got.text, c.want.text) << c.name;
    EXPECT_EQ(got.changed, c.want.changed) << c.name;
    EXPECT_EQ(got.key, c.want.key) << c.name;
    EXPECT_EQ(got.cursor, c.want.cursor) << c.name;
    EXPECT_EQ(got.bells, c.want.bells) << c.name;
  }
}

TEST_F(LineEditorTest, ArrowsLeaveOnlyTowardsANeighbour) {
  using namespace keys;
  struct Case {
    const char* name;
    // Whether a value is zero is what counts; 7, 3 and 9 have no further meaning to the editor.
    EdgeExits exits;
    // Ends with Enter where the arrow must not leave the field, and with the arrow itself where it
    // must.
    Keys typed;
    KeyCode wantKey;
    int wantCursor;
  } cases[] = {
      {"right at end, no neighbour", {0, 0, 0, 0}, {Right, Enter}, Enter, 2},
      {"right at end, neighbour", {0, 7, 0, 0}, {Right}, Right, 2},
      {"right inside moves", {0, 7, 0, 0}, {Home, Right, Enter}, Enter, 1},
      {"left at 0, no neighbour", {0, 0, 0, 0}, {Home, Left, Enter}, Enter, 0},
      {"left at 0, neighbour", {0, 0, 0, 3}, {Home, Left}, Left, 0},
      {"left inside moves", {0, 0, 0, 3}, {Left, Enter}, Enter, 1},
      {"up anywhere", {1, 0, 0, 0}, {Home, Right, Up}, Up, 1},
      {"down anywhere", {0, 0, 9, 0}, {Left, Down}, Down, 1},
      {"up and down without neighbours", {0, 1, 0, 1}, {Up, Down, Enter}, Enter, 2},
  };
  for (const Case& c : cases) {
    // Editing starts behind the text, so the cursor is at 2 before the first key.
    Outcome got = Edit("ab", 10, c.typed, c.exits);
    EXPECT_EQ(got.key, c.wantKey) << c.name;
    EXPECT_EQ(got.cursor, c.wantCursor) << c.name;
    EXPECT_EQ(got.text, "ab") << c.name;
    EXPECT_FALSE(got.changed) << c.name;
  }
}

TEST_F(LineEditorTest, WordMoves) {
  using namespace keys;
  struct Case {
    std::string text;
    // Starts from the end of the text as well, which is why many cases begin with Home or Left. In
    // "one, two three" successive Ctrl-Lefts stop at 9, 5 and 0.
    Keys typed;
    int wantCursor;
  } cases[] = {
      {"ab cd", {Left, CtrlRight}, 4},               // on the last character: stays
      {"ab cd", {CtrlRight}, 5},                     // at the end: stays
      {"ab cd", {Home, CtrlRight}, 3},               // to the next word
      {"ab cd", {Home, CtrlRight, CtrlRight}, 4},    // inside the last word: its last character
      {"ab, cd", {Home, CtrlRight}, 4},              // over a run of separators
      {"ab cd", {Left, CtrlLeft}, 0},                // inside the second word: start of the first
      {"ab cd", {Home, Right, Right, Right, CtrlLeft}, 0},  // start of the second word: start of the first
      {"ab cd", {Home, CtrlLeft}, 0},                // first character of the first word: stays
      {"ab cd", {CtrlLeft}, 3},                      // after the end: start of the last word
      {"one, two three", {CtrlLeft, CtrlLeft, CtrlLeft}, 0},
      {"one, two three", {CtrlLeft, CtrlLeft}, 5},
      {"", {CtrlLeft, CtrlRight}, 0},
  };
  for (const Case& c : cases) {
    // Enter is added here to end the edit; it leaves the cursor where the word move put it.
    Outcome got = Edit(c.text, 20, c.typed + Keys{Enter});
    EXPECT_EQ(got.cursor, c.wantCursor) << c.text << " after " << c.typed.size() << " keys";
    EXPECT_EQ(got.text, c.text);
  }
}

TEST_F(LineEditorTest, ExitWhenFullEndsOnTheLastCharacter) {
  using namespace keys;
  struct Case {
    std::string text;
    bool insert;
    Keys typed;
    std::string want;
    KeyCode wantKey;
    int bells;
  } cases[] = {
      {"", false, T("abc"), "abc", KeyFieldFull, 0},
      {"ab", true, T("c"), "abc", KeyFieldFull, 0},
      {"abc", false, {Left, 'z'}, "abz", KeyFieldFull, 0},
      {"abc", true, {Home, 'x', Enter}, "xab", Enter, 0},  // cursor not at the end: goes on
      // Already full, cursor after the last character: a beep, nothing else.
      {"abc", false, {'x', Enter}, "abc", Enter, 1},
      {"abc", true, {'x', 'y', Enter}, "abc", Enter, 2},
  };
  for (const Case& c : cases) {
    st.insertMode = c.insert;
    st.exitWhenFull = true;
    // With three cells, only a character that brings the cursor to 3 may end the edit. Inserting x
    // at the start of "abc" fills the field but leaves the cursor at 1, so Enter is still needed.
    Outcome got = Edit(c.text, 3, c.typed);
    EXPECT_EQ(got.text, c.want) << c.text;
    EXPECT_EQ(got.key, c.wantKey) << c.text;
    // Comparing the texts is enough here, since no case has trailing spaces to trim.
    EXPECT_EQ(got.changed, c.want != c.text) << c.text;
    EXPECT_EQ(got.bells, c.bells) << c.text;
  }
  // A 60-character field: the 60th character ends it.
  st.exitWhenFull = true;
  // The last case above left insert mode on.
  st.insertMode = false;
  Outcome got = Edit(std::string(59, 'x'), 60, T("y"));
  EXPECT_EQ(got.key, KeyFieldFull);
  EXPECT_EQ(got.text, std::string(59, 'x') + "y");
}

TEST_F(LineEditorTest, ExitKeysAndTheStoredText) {
  using namespace keys;
  // Esc ends editing only when listed; the text is stored either way.
  Outcome got = Edit("ab", 10, {'c', Esc, Enter});
  // Esc is not in the default exit list, so it is ignored and the edit runs on to Enter.
  EXPECT_EQ(got.key, Enter);
  got = Edit("ab", 10, {'c', Esc}, kNoExits, kWithEsc);
  EXPECT_EQ(got.key, Esc);
  EXPECT_EQ(got.text, "abc");
  EXPECT_TRUE(got.changed);
  // A listed key with a character byte of 0x20 or more is typed, not an exit.
  got = Edit("a", 10, {keys::Space, 'b', keys::Enter}, kNoExits, kWithEsc);
  EXPECT_EQ(got.key, keys::Enter);
  EXPECT_EQ(got.text, "a b");
}

TEST_F(LineEditorTest, FileNamesUpperCased) {
  Outcome got = Edit("", 12, T("c:\\a*b .kat") + Keys{keys::Enter}, kNoExits, kEnterTab, FileNameCharSet(), true);
  EXPECT_EQ(got.text, "C:\\AB.KAT");
  // The star and the space are refused, one beep each. The lower-case letters must be in the set
  // themselves, because the set is checked before the character is raised to upper case.
  EXPECT_EQ(got.bells, 2);
}

TEST_F(LineEditorTest, FieldLookDuringAndAfterEditing) {
  // Covers the row with a character and a colour the editor doesn't use here, so that a write
  // outside the six cells would show.
  FillRect(screen, kRow, 1, 1, 80, 0x1E, '#');
  st.insertMode = true;
  st.normalCursorShape = 0x0607;
  // Home, Right and Ctrl-End leave "a" with the cursor at 1, so five of the six cells have to be
  // dotted.
  console.Type({keys::Home, keys::Right, keys::CtrlEnd, keys::Enter});
  std::string text = "abc ";
  KeyCode key;
  bool changed;
  EditLine(kb, st, kRow, kCol, &text, 6, false, TextCharSet(), kNoExits, kEnterTab, &key, &changed, kNormal, kEdit);

  // While the last key was read: the field in editAttr, free places dotted,
  // the block cursor of insert mode after the first character.
  const Screen& during = console.shown();
  // Counted in bytes: column 9 is at index 8, and each dot takes two bytes in UTF-8, so "#", "a",
  // five dots and "#" make 13.
  EXPECT_EQ(console.Row(kRow).substr(8, 13), "#a·····#");
  for (int c = kCol; c < kCol + 6; ++c) EXPECT_EQ(during.Attr(kRow, c), kEdit);
  EXPECT_EQ(during.Attr(kRow, kCol + 6), 0x1E);
  EXPECT_EQ(during.cursorShape, kCursorInsertBlock);
  EXPECT_EQ(during.cursorCol, kCol + 1);

  // Afterwards: the text padded with spaces in normalAttr, normal cursor.
  EXPECT_EQ(text, "a");
  EXPECT_TRUE(changed);
  for (int c = kCol; c < kCol + 6; ++c) {
    EXPECT_EQ(screen.Char(kRow, c), c == kCol ? 'a' : ' ');
    EXPECT_EQ(screen.Attr(kRow, c), kNormal);
  }
  // The first cell behind the field must have kept its filling.
  EXPECT_EQ(screen.Char(kRow, kCol + 6), '#');
  EXPECT_EQ(screen.cursorShape, 0x0607);
  EXPECT_EQ(screen.cursorCol, kCol + 1);
}

TEST_F(LineEditorTest, InsertModeIsKeptFromFieldToField) {
  st.insertMode = false;
  st.normalCursorShape = 0x0B0C;
  Outcome got = Edit("abcdefgh", 3, {keys::Ins, keys::Enter});
  EXPECT_EQ(got.text, "abc");
  // Four cells are compared, one more than the field has, to show that the fourth letter wasn't
  // written.
  EXPECT_EQ(console.Row(kRow).substr(kCol - 1, 4), "abc ");  // shown cut, nothing past the field
  EXPECT_TRUE(st.insertMode);
  EXPECT_EQ(console.shown().cursorShape, kCursorInsertBlock);  // after Ins

  // The next field shows insert mode from its first moment, over dots.
  Edit("", 3, {keys::Enter});
  // Three dots of two bytes each make the six bytes.
  EXPECT_EQ(console.Row(kRow).substr(kCol - 1, 6), "···");
  EXPECT_EQ(console.shown().cursorShape, kCursorInsertBlock);
  // The block shape belongs to the edit only; afterwards the normal shape is back although insert
  // mode stays on.
  EXPECT_EQ(screen.cursorShape, 0x0B0C);
  // Insert mode is still on from the first field, so this Ins turns it off and the cursor shown at
  // Enter is the normal one.
  Edit("", 3, {keys::Ins, keys::Enter});
  EXPECT_FALSE(st.insertMode);
  EXPECT_EQ(console.shown().cursorShape, 0x0B0C);
}

TEST(LineEditorSets, TextAndFileNameCharacters) {
  CharSet text = TextCharSet(), names = FileNameCharSet();
  EXPECT_EQ(text.count(), 0xFE - 0x20 + 1u);
  EXPECT_FALSE(text.test(0x1F));
  EXPECT_FALSE(text.test(0xFF));
  EXPECT_TRUE(text.test(0x7F));
  // Seventeen characters: fifteen from 0x21 to 0xFE, and the space and 0xFF just outside that
  // range.
  const std::string_view refused = " \"*+,/;<=>?[]^|\x7F\xFF";
  for (char c : refused) EXPECT_FALSE(names.test(static_cast<uint8_t>(c))) << int(static_cast<uint8_t>(c));
  for (int c = 0x21; c <= 0xFE; ++c) {
    if (refused.find(static_cast<char>(c)) == std::string_view::npos) {
      EXPECT_TRUE(names.test(c)) << c;
    }
  }
  EXPECT_FALSE(names.test(0x20));
  // Takes off the fifteen inside the range: 222 - 15 = 207. Together with the loop this shows that
  // nothing outside the range is allowed either.
  EXPECT_EQ(names.count(), 0xFE - 0x21 + 1u - (refused.size() - 2));
}

TEST(LineEditorStartUp, NormalCursorShape) {
  Screen screen;
  ScriptConsole console;
  Keyboard kb(screen, console);
  EditorState st;
  screen.cursorShape = 0x0D0E;
  // The monochrome case ignores the shape the cursor has at that moment, 0x0D0E; the second call
  // must pick it up.
  InitLineEditor(st, kb, DetectVideo(false));
  EXPECT_EQ(st.normalCursorShape, 0x0B0C);
  InitLineEditor(st, kb, DetectVideo(true));
  EXPECT_EQ(st.normalCursorShape, 0x0D0E);
  // Changes the shape first, so that restoring it has something to undo.
  kb.SetCursorShape(kCursorInsertBlock);
  RestoreCursorShape(st, kb);
  EXPECT_EQ(screen.cursorShape, 0x0D0E);
}

TEST(CarryOverWord, MovesTheOverflowingWord) {
  struct Case {
    std::string line, next;
    // Up to span + 1 characters are searched from the end. For "ab cdef" with span 4 that is five,
    // the fifth being the space, so the cut falls right behind it; with one fewer the space would
    // be missed.
    int span;
    std::string wantLine, wantNext;
  } cases[] = {
      {"hello world", "", 45, "hello ", "world"},
      {"hello ", "", 45, "hello ", ""},            // ends on a separator: nothing moves
      {"ab,cd", "", 45, "ab,", "cd"},
      {"axxxxxxxxxx", "", 3, "axxxxxx", "xxxx"},   // no separator in the last span + 1: those move
      {"ab cdefgh", "", 3, "ab cd", "efgh"},
      {"abcdefgh", "", 3, "abcd", "efgh"},
      {"ab cdef", "", 4, "ab ", "cdef"},           // separator just inside the span + 1
      {"abc", "", 5, "", "abc"},                   // span reaches the length: the whole line
      {"abc", "", 3, "", "abc"},
      {"", "x", 5, "", "x"},
      {"ab cd", "ef", 45, "ab ", "cdef"},
      {"end.", "", 45, "end.", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line, next = c.next;
    CarryOverWord(&line, &next, c.span);
    EXPECT_EQ(line, c.wantLine) << c.line << " span " << c.span;
    EXPECT_EQ(next, c.wantNext) << c.line << " span " << c.span;
  }

  // Exactly nine characters end a word; the look-alikes do not.
  for (char sep : std::string_view(" !),.:;?]")) {
    // The separator stays at the end of the line and only "cd" moves.
    std::string line = std::string("ab") + sep + "cd", next;
    CarryOverWord(&line, &next, 45);
    EXPECT_EQ(next, "cd") << sep;
  }
  for (char other : std::string_view("([-'/\\\"_&")) {
    const std::string word = std::string("ab") + other + "cd";
    std::string line = word, next;
    // Nothing here ends a word and the span of 45 exceeds the five characters, so the whole line
    // moves and is left empty.
    CarryOverWord(&line, &next, 45);
    EXPECT_EQ(line, "") << other;
    EXPECT_EQ(next, word) << other;
  }

  // The record form's use: a full 60-character line, span 45.
  std::string line = std::string(40, 'a') + " " + std::string(19, 'b'), next;
  // The search may go back to character 15, but meets the space at 41 first and moves the 19
  // letters behind it.
  CarryOverWord(&line, &next, 45);
  EXPECT_EQ(line, std::string(40, 'a') + " ");
  EXPECT_EQ(next, std::string(19, 'b'));
  // The next line never grows past 255 characters.
  line = "x " + std::string(10, 'c');
  // 250 characters and the 10 carried over would make 260; the five beyond 255 are dropped from
  // the end, so the word that moved stays whole.
  next = std::string(250, 'n');
  CarryOverWord(&line, &next, 45);
  EXPECT_EQ(next.size(), 255u);
  EXPECT_EQ(next.substr(0, 10), std::string(10, 'c'));
}

}  // namespace
}  // namespace varnelle
