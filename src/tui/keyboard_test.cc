/*
 * Tests Keyboard over a scripted console and a plain Screen. Keys are queued in the console and
 * read back through kb, while cursor, scrolling and mode reset are checked in the Screen itself.
 * Sound is judged by the modelled speaker state and by the milliseconds the console was asked to
 * sleep. FindKey needs no keyboard and is tested without the fixture.
 */
#include "tui/keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "support/script_console.h"
#include "tui/video.h"

namespace varnelle {
namespace {

struct KeyboardTest : ::testing::Test {
  Screen screen;
  ScriptConsole console;
  // Holds references to the two members above, so what a test writes to screen is what kb shows.
  Keyboard kb{screen, console};
};

TEST_F(KeyboardTest, ReadKeyFoldsTheGreyKeys) {
  // 0x48E0 has scan code 0x48, so its 0xE0 is dropped and 0x4800 remains, the keypad's Up. 0x00E0
  // has no scan code and passes whole. 0x4838 keeps its character, because only 0xE0 is folded.
  struct Case {
    KeyCode delivered, want;
  } cases[] = {
      {0x48E0, keys::Up},   {0x50E0, keys::Down}, {0x53E0, keys::Del}, {0x4800, keys::Up},
      {0x4838, 0x4838},     {0x1E61, 0x1E61},     {0x00E0, 0x00E0},  // alpha typed as a character stays
  };
  for (const Case& c : cases) console.Type(c.delivered);
  for (const Case& c : cases) EXPECT_EQ(kb.ReadKey(), c.want) << std::hex << c.delivered;
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(KeyboardTest, KeyPressedDoesNotTakeTheKey) {
  EXPECT_FALSE(kb.KeyPressed());
  console.Type(keys::Enter);
  EXPECT_TRUE(kb.KeyPressed());
  // Asked again because a first call that consumed the key would make this one false.
  EXPECT_TRUE(kb.KeyPressed());
  EXPECT_EQ(kb.ReadKey(), keys::Enter);
  EXPECT_FALSE(kb.KeyPressed());
}

TEST_F(KeyboardTest, ReadKeyAndPresentShowTheScreen) {
  WriteText(screen, 1, 1, "vu");
  kb.Present();
  EXPECT_EQ(console.Row(1).substr(0, 2), "vu");
  // New text, so the row can change only if ReadKey shows the screen itself.
  WriteText(screen, 1, 1, "lu");
  console.Type(keys::Esc);
  kb.ReadKey();
  EXPECT_EQ(console.Row(1).substr(0, 2), "lu");
}

TEST(FindKey, PositionInTheList) {
  const std::array<KeyCode, 3> list = {keys::Enter, keys::F1, keys::Esc};
  EXPECT_EQ(FindKey(list, keys::Enter), 1);
  EXPECT_EQ(FindKey(list, keys::F1), 2);
  EXPECT_EQ(FindKey(list, keys::Esc), 3);
  EXPECT_EQ(FindKey(list, keys::F2), 0);
  EXPECT_EQ(FindKey(KeyList{}, keys::Enter), 0);
  const std::array<KeyCode, 2> twice = {keys::F4, keys::F4};
  // With duplicates the first position counts.
  EXPECT_EQ(FindKey(twice, keys::F4), 1);
}

TEST_F(KeyboardTest, CursorPositionAndShape) {
  kb.SetCursor(25, 80);
  // 25 is 0x19 and 80 is 0x50, row in the high byte.
  EXPECT_EQ(kb.GetCursor(), 0x1950);
  EXPECT_EQ(screen.cursorRow, 25);
  EXPECT_EQ(screen.cursorCol, 80);
  uint16_t saved = kb.GetCursor();
  kb.SetCursor(3, 4);
  EXPECT_EQ(kb.GetCursor(), 0x0304);
  kb.SetCursor(saved >> 8, saved & 0xFF);
  EXPECT_EQ(kb.GetCursor(), 0x1950);

  kb.SetCursorShape(0x000E);
  EXPECT_EQ(kb.GetCursorShape(), 0x000E);
  EXPECT_EQ(screen.cursorShape, 0x000E);
}

TEST_F(KeyboardTest, ResetVideoModeClearsAndHomes) {
  FillRect(screen, 1, 1, 25, 80, 0x4E, '#');
  kb.SetCursor(10, 10);
  kb.ResetVideoMode();
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_TRUE(screen.Char(r, c) == ' ' && screen.Attr(r, c) == 0x07);
  }
  EXPECT_EQ(kb.GetCursor(), 0x0101);
}

// Rows 1-6 of column 1..3 hold 'a'..'f'; the window is rows 2-5, columns 2-3.
std::string Column(const Screen& s, int col) {
  std::string out;
  for (int r = 1; r <= 6; ++r) out.push_back(static_cast<char>(s.Char(r, col)));
  return out;
}

TEST_F(KeyboardTest, ScrollWindow) {
  // Rows 2 to 5 start as b, c, d, e. Two lines up moves d and e to rows 2 and 3 and blanks 4 and
  // 5: "ade  f". Three lines down leaves just b, in row 5. Counts of 0 and 9 blank the whole
  // window.
  struct Case {
    int lines, direction;
    std::string col2;  // rows 1-6 of column 2 afterwards
  } cases[] = {
      {1, 0, "acde f"}, {2, 0, "ade  f"}, {1, 1, "a bcdf"}, {3, 1, "a   bf"},
      {0, 0, "a    f"}, {0, 1, "a    f"}, {9, 0, "a    f"},
  };
  for (const Case& c : cases) {
    // Filled again for each case, since the previous scroll changed the window.
    for (int r = 1; r <= 6; ++r) FillRect(screen, r, 1, 1, 3, 0x07, static_cast<uint8_t>('a' + r - 1));
    kb.ScrollWindow(2, 2, 4, 2, c.lines, c.direction, 0x1E);
    EXPECT_EQ(Column(screen, 2), c.col2) << c.lines << " " << c.direction;
    EXPECT_EQ(Column(screen, 3), c.col2);
    EXPECT_EQ(Column(screen, 1), "abcdef");  // outside the window
    for (int r = 2; r <= 5; ++r) {
      // Freed rows take the new attribute; moved rows bring their old 0x07 along.
      if (screen.Char(r, 2) == ' ') {
        EXPECT_EQ(screen.Attr(r, 2), 0x1E);
      }
    }
  }
  // A window running off the screen scrolls its visible part only.
  FillRect(screen, 24, 79, 2, 2, 0x07, 'x');
  screen.Char(25, 80) = 'y';
  // The 5 by 5 window is cut to rows 24-25 and columns 79-80, so y moves up one row.
  kb.ScrollWindow(24, 79, 5, 5, 1, 0, 0x07);
  EXPECT_EQ(screen.Char(24, 80), 'y');
  EXPECT_EQ(screen.Char(25, 80), ' ');
  // One wholly off the screen changes nothing.
  const Screen before = screen;
  // Row -5 with height 4 ends at row -2, above the top once that is clamped to 1, so the scroll
  // returns early.
  for (auto [row, col] : {std::pair{26, 1}, std::pair{1, 81}, std::pair{-5, 1}, std::pair{1, -5}}) {
    kb.ScrollWindow(row, col, 4, 4, 1, 0, 0x1E);
    EXPECT_TRUE(screen.memory == before.memory) << row << "," << col;
  }
}

TEST_F(KeyboardTest, SoundModelsTheSpeaker) {
  // 1193180 / 18 is 66287, too large for the 16-bit divisor; 19 Hz gives 62798, which fits.
  kb.Sound(18);
  EXPECT_FALSE(kb.speakerOn());
  EXPECT_EQ(kb.speakerConnections(), 0);
  kb.Sound(19);
  EXPECT_TRUE(kb.speakerOn());
  EXPECT_EQ(kb.speakerDivisor(), 1193180 / 19);
  kb.Sound(1000);  // already connected: only the divisor changes
  EXPECT_EQ(kb.speakerConnections(), 1);
  EXPECT_EQ(kb.speakerDivisor(), 1193);
  kb.Sound(5);  // ignored
  EXPECT_EQ(kb.speakerDivisor(), 1193);
  kb.NoSound();
  EXPECT_FALSE(kb.speakerOn());
  // NoSound ended the connection, so this tone counts as a new one.
  kb.Sound(440);
  EXPECT_EQ(kb.speakerConnections(), 2);
}

TEST_F(KeyboardTest, BeepAndDelay) {
  kb.Delay(0);
  kb.Delay(-3);
  EXPECT_EQ(console.sleptMilliseconds(), 0);
  kb.Delay(25);
  EXPECT_EQ(console.sleptMilliseconds(), 25);
  kb.Beep();
  EXPECT_EQ(console.bells(), 1);
  // The 25 ms from before plus two tones of 60 ms.
  EXPECT_EQ(console.sleptMilliseconds(), 25 + 120);
  EXPECT_FALSE(kb.speakerOn());
  EXPECT_EQ(kb.speakerDivisor(), 1193180 / 440);  // the second tone was the last
  // Both tones share one connection, as the speaker is still on when the second starts.
  EXPECT_EQ(kb.speakerConnections(), 1);
}

}  // namespace
}  // namespace varnelle
