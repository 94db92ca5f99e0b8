#include "platform/frame_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/terminal_model.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

Screen FilledScreen(uint8_t ch, uint8_t attr) {
  Screen s;
  for (size_t i = 0; i < kVideoBytes; i += 2) {
    s.memory[i] = ch;
    s.memory[i + 1] = attr;
  }
  return s;
}

// The bytes of the next frame.
std::string Next(FrameWriter& w, const Screen& s) {
  std::string out;
  w.Render(s, &out);
  return out;
}

// Plays bytes to a terminal model, failing the test at what it refuses.
void Play(TerminalModel& t, std::string_view bytes) {
  std::string error;
  ASSERT_TRUE(t.Play(bytes, &error)) << error;
}

std::string Glyph(uint8_t ch) {
  std::string out;
  AppendUtf8(kCp437ToUnicode[ch], &out);
  return out;
}

// What a terminal must show for a screen: each cell's character and the
// looks of its attribute, the cursor in its place with its shape.
void ExpectShows(const TerminalModel& t, const FrameWriter& w, const Screen& s, const std::string& where) {
  std::array<TerminalModel::Pen, 256> pens;
  for (int a = 0; a < 256; ++a) pens[a] = TerminalModel::PenOf(w.Sgr(static_cast<uint8_t>(a)));
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      uint8_t ch = s.Char(r, c);
      uint8_t attr = s.Attr(r, c);
      bool blank = ch == 0 || (w.monochrome() && (attr & 0x77) == 0);
      TerminalModel::Cell want{blank ? " " : Glyph(ch), pens[attr]};
      ASSERT_EQ(t.At(r, c), want) << where << " at " << r << "," << c << " attr " << std::hex << int(attr);
    }
  }
  CursorLook look = CursorLookOf(s.cursorShape);
  ASSERT_EQ(t.cursorVisible(), look != CursorLook::kHidden) << where;
  if (look == CursorLook::kHidden) return;
  ASSERT_EQ(t.row(), s.cursorRow) << where;
  ASSERT_EQ(t.col(), s.cursorCol) << where;
  ASSERT_EQ(t.cursorStyle(), look == CursorLook::kBlock ? 2 : 4) << where;
}

TEST(FrameWriterTest, FirstFrameDrawsEveryCellInPlace) {
  Screen s = FilledScreen(' ', 0x07);
  // Every byte value, with a different attribute each, across rows 3-6.
  for (int i = 0; i < 256; ++i) {
    s.Char(3 + i / 80, 1 + i % 80) = static_cast<uint8_t>(i);
    s.Attr(3 + i / 80, 1 + i % 80) = static_cast<uint8_t>(255 - i);
  }
  s.Char(25, 80) = 0xC9;  // the last cell
  s.cursorRow = 12;
  s.cursorCol = 7;
  FrameWriter w;
  std::string out;
  w.Render(s, &out);
  // A frame this long hides the cursor while it is drawn.
  ASSERT_TRUE(out.starts_with("\x1b[?25l\x1b[0m\x1b[H\x1b[2J")) << "a first frame clears the terminal";
  EXPECT_TRUE(out.ends_with("\x1b[?25h"));
  TerminalModel t;
  Play(t, out);
  ExpectShows(t, w, s, "first frame");
  EXPECT_EQ(t.At(3, 2).text, "\u263A");  // 0x01
  EXPECT_EQ(t.At(4, 48).text, "\u2302");  // 0x7F
  EXPECT_EQ(t.At(6, 16).text, "\u00A0");  // 0xFF
}

TEST(FrameWriterTest, LaterFramesSendOnlyTheChanges) {
  Screen s = FilledScreen(' ', 0x07);
  FrameWriter w;
  Next(w, s);
  EXPECT_EQ(Next(w, s), "") << "nothing changed";

  // A short frame reaches the terminal in one piece: the cursor stays
  // shown while it is drawn.
  s.Char(12, 40) = 'X';
  EXPECT_EQ(Next(w, s), "\x1b[12;40HX\x1b[H");

  // Three neighbours in one attribute share one SGR and one move; each SGR
  // names only what changes from the attribute before.
  s.Attr(5, 10) = s.Attr(5, 11) = s.Attr(5, 12) = 0x1E;
  s.Char(5, 13) = 'z';
  s.Attr(5, 13) = 0x1E;
  s.Attr(5, 14) = 0x4F;
  EXPECT_EQ(Next(w, s), "\x1b[5;10H\x1b[93;44m   z\x1b[97;41m \x1b[H");

  // The same attribute again on a later row: no SGR is sent. A cursor to
  // hide is hidden before the drawing.
  s.Char(6, 1) = 'k';
  s.Attr(6, 1) = 0x4F;
  s.cursorShape = kCursorHidden;
  EXPECT_EQ(Next(w, s), "\x1b[?25l\x1b[6Hk");
}

TEST(FrameWriterTest, ShortGapsAreWrittenAgainLongOnesSkipped) {
  Screen s = FilledScreen('.', 0x1F);
  s.Attr(5, 11) = 0x4F;
  s.cursorShape = kCursorHidden;
  struct {
    std::vector<int> cols;  // changed on row 5, to A, B, C
    const char* bytes;
  } cases[] = {
      // One cell between in the same attribute: written again, one byte
      // instead of a move.
      {{2, 4}, "\x1b[5;2HA.B"},
      // Four cells: as long as a move, which is kept.
      {{2, 7}, "\x1b[5;2HA\x1b[7GB"},
      // A cell between in another attribute costs two SGRs: stepped over.
      {{10, 12}, "\x1b[5;10HA\x1b[CB"},
      // Far apart: a step or a column along the row, the shorter.
      {{30, 40, 60}, "\x1b[5;30HA\x1b[9CB\x1b[60GC"},
  };
  for (const auto& c : cases) {
    Screen changed = s;
    for (size_t i = 0; i < c.cols.size(); ++i) changed.Char(5, c.cols[i]) = static_cast<uint8_t>('A' + i);
    FrameWriter w;
    Next(w, s);
    EXPECT_EQ(Next(w, changed), c.bytes);
  }
}

TEST(FrameWriterTest, LastColumnIsFollowedByAMove) {
  Screen s = FilledScreen(' ', 0x07);
  FrameWriter w;
  Next(w, s);
  s.Char(3, 80) = 'a';
  s.Char(4, 1) = 'b';
  // Where the cursor is after the last column is not known: the next cell
  // is reached with a carriage return, never a step.
  EXPECT_EQ(Next(w, s), "\x1b[3;80Ha\r\nb\x1b[H");
}

TEST(FrameWriterTest, ColourAttributes) {
  struct {
    uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},     // light grey on black
      {0x01, "\x1b[0;34;40m"},     // blue is ANSI 4
      {0x04, "\x1b[0;31;40m"},     // red is ANSI 1
      {0x03, "\x1b[0;36;40m"},     // cyan stays 6
      {0x06, "\x1b[0;33;40m"},     // brown is ANSI 3
      {0x10, "\x1b[0;30;44m"},     // blue background
      {0x40, "\x1b[0;30;41m"},     // red background
      {0x0C, "\x1b[0;91;40m"},     // bright red
      {0x09, "\x1b[0;94;40m"},     // bright blue
      {0x08, "\x1b[0;90;40m"},     // dark grey
      {0x1E, "\x1b[0;93;44m"},     // yellow on blue
      {0x8F, "\x1b[0;97;40;5m"},   // blink
      {0xF0, "\x1b[0;30;47;5m"},   // background bit 7 is blink, not bright
  };
  FrameWriter w;
  for (const auto& c : cases) EXPECT_EQ(w.Sgr(c.attr), c.sgr) << std::hex << int(c.attr);
}

TEST(FrameWriterTest, MonochromeAttributes) {
  struct {
    uint8_t attr;
    const char* sgr;
    bool blank;
  } cases[] = {
      {0x07, "\x1b[0m", false},      {0x17, "\x1b[0m", false},     // background ignored
      {0x01, "\x1b[0;4m", false},    {0x09, "\x1b[0;1;4m", false},  // underline, bright
      {0x0F, "\x1b[0;1m", false},    {0x70, "\x1b[0;7m", false},    // bold, reversed
      {0x87, "\x1b[0;5m", false},    {0xF0, "\x1b[0;5;7m", false},  // blink
      {0x00, "\x1b[0m", true},       {0x08, "\x1b[0m", true},       // invisible
  };
  FrameWriter w;
  w.SetMonochrome(true);
  Screen s = FilledScreen('#', 0x07);
  for (size_t i = 0; i < std::size(cases); ++i) s.Attr(1, static_cast<int>(i) + 1) = cases[i].attr;
  TerminalModel t;
  Play(t, Next(w, s));
  ExpectShows(t, w, s, "monochrome");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(w.Sgr(c.attr), c.sgr) << std::hex << int(c.attr);
    EXPECT_EQ(t.At(1, static_cast<int>(i) + 1).text, c.blank ? " " : "#") << std::hex << int(c.attr);
  }
}

// From one attribute to the next only what changes is named, unless a
// reset and the new looks are shorter.
TEST(FrameWriterTest, StyleChangesNameOnlyWhatChanges) {
  struct {
    bool monochrome;
    uint8_t from, to;
    const char* sgr;
  } cases[] = {
      {false, 0x1F, 0x1E, "\x1b[93m"},          // foreground only
      {false, 0x1F, 0x4F, "\x1b[41m"},          // background only
      {false, 0x1F, 0x30, "\x1b[30;46m"},       // both
      {false, 0x1F, 0x9F, "\x1b[5m"},           // blink on
      {false, 0x9F, 0x1F, "\x1b[25m"},          // blink off
      {false, 0x9F, 0x30, "\x1b[0;30;46m"},     // all three: the reset is no longer
      {true, 0x09, 0x01, "\x1b[22m"},           // bold off, underline kept
      {true, 0x09, 0x0F, "\x1b[24m"},           // underline off, bold kept
      {true, 0x8F, 0x0F, "\x1b[25m"},           // blink off, bold kept
      {true, 0xF0, 0x87, "\x1b[27m"},           // reverse off, blink kept
      {true, 0x0F, 0x09, "\x1b[4m"},            // underline on
      {true, 0x70, 0x0F, "\x1b[0;1m"},          // one off, one on: the reset is shorter
      {true, 0x0F, 0x07, "\x1b[0m"},            // to the plain look: a reset
      {true, 0x07, 0x00, ""},                    // invisible: the same plain look
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.monochrome << std::hex << " " << int(c.from) << " " << int(c.to));
    Screen s = FilledScreen('#', c.from);
    s.cursorShape = kCursorHidden;
    FrameWriter w;
    w.SetMonochrome(c.monochrome);
    Next(w, s);
    s.Attr(1, 1) = c.to;
    std::string out = Next(w, s);
    // From the last cell the cursor goes home, then the change and the cell.
    EXPECT_EQ(out, std::string("\x1b[H") + c.sgr + (c.monochrome && (c.to & 0x77) == 0 ? " " : "#"));
    TerminalModel t;
    Play(t, w.Sgr(c.from) + out);
    EXPECT_EQ(t.At(1, 1).pen, TerminalModel::PenOf(w.Sgr(c.to)));
  }
}

// A run of cells that look the same goes out as the first and a REP of
// it, where that is shorter: a one-byte character from six on; box
// characters never, as tmux repeats only characters of one byte. A repeat
// up to the last column leaves the column unknown, as writing it does.
TEST(FrameWriterTest, RunsOfOneCellAreRepeated) {
  Screen s = FilledScreen(' ', 0x1E);
  s.cursorShape = kCursorHidden;
  FrameWriter w;
  TerminalModel t;
  Play(t, Next(w, s));
  for (int c = 10; c <= 30; ++c) s.Char(3, c) = 0xCD;  // ═
  s.Char(3, 31) = 0xBB;                                 // ╗
  for (int c = 70; c <= 80; ++c) s.Char(4, c) = 'x';
  s.Char(5, 1) = 'y';
  for (int c = 1; c <= 4; ++c) s.Char(6, c) = 'a';
  std::string out = Next(w, s);
  std::string box;
  for (int c = 10; c <= 30; ++c) box += "\xe2\x95\x90";
  EXPECT_EQ(out, "\x1b[3;10H" + box + "\xe2\x95\x97\x1b[4;70Hx\x1b[10b\r\ny\r\naaaa");
  Play(t, out);
  ExpectShows(t, w, s, "repeated");
}

// A bar moving over a column of items, as in a menu: the cursor sits on
// the bar's first cell. Each frame saves the cursor with the bar's colour
// before drawing it and comes back to it; the next frame goes back to it
// to reach the new bar, which it then draws without an SGR.
TEST(FrameWriterTest, AMovingBarSavesTheCursorAndComesBackToIt) {
  Screen s = FilledScreen(' ', 0x1F);
  const char* items[] = {"Un", "Deux", "Trois"};
  auto paint = [&](int chosen) {
    for (int i = 0; i < 3; ++i) {
      for (int c = 0; c < 8; ++c) {
        int row = 5 + 4 * i;
        s.Char(row, 5 + c) = c < static_cast<int>(strlen(items[i])) ? items[i][c] : ' ';
        s.Attr(row, 5 + c) = i == chosen ? 0x30 : c == 0 ? 0x1E : 0x1F;
      }
    }
    s.cursorRow = static_cast<uint8_t>(5 + 4 * chosen);
    s.cursorCol = 5;
  };
  FrameWriter w;
  TerminalModel t;
  paint(0);
  std::string first = Next(w, s);
  Play(t, first);
  EXPECT_NE(first.find("\x1b[30;46m\x1b" "7Un"), std::string::npos) << "saved on the bar's first cell";
  const char* moves[] = {
      // Unpaint, back to the saved cell and down, save, paint, back. The
      // first frame ended in the colour of its last cell. Six blanks are
      // shorter erased (ECH fills with the background), four are not.
      "\x1b[93mU\x1b[97mn\x1b[6X\x1b" "8\x1b[4B\x1b" "7Deux    \x1b" "8",
      "\x1b[93;44mD\x1b[97meux    \x1b" "8\x1b[4B\x1b" "7Trois   \x1b" "8",
  };
  for (int i = 0; i < 2; ++i) {
    paint(i + 1);
    std::string out = Next(w, s);
    EXPECT_EQ(out, moves[i]);
    Play(t, out);
    ExpectShows(t, w, s, "bar on item " + std::to_string(i + 1));
  }
  // Up again: the new bar is above the old one, and is drawn last. After
  // its blanks are erased, two backspaces take the cursor back, shorter
  // than saving it and coming back.
  paint(0);
  std::string up = Next(w, s);
  EXPECT_EQ(up, "\x1b[93;44mT\x1b[97mrois   \x1b" "8\x1b[8AUn\x1b[6X\b\b");
  Play(t, up);
  ExpectShows(t, w, s, "back on the first item");
}

// Random frames, one after another through one writer, played to one
// terminal: after each the terminal shows exactly the frame.
TEST(FrameWriterTest, RandomFramesShowExactlyOnTheTerminal) {
  constexpr uint8_t kChars[] = {' ', 0, 'a', 'Z', '.', 0x82, 0x85, 0xC4, 0xB3, 0xDB, 0x01, 0x7F, 0xFF};
  constexpr uint8_t kAttrs[] = {0x07, 0x1F, 0x1E, 0x30, 0x17, 0x4F, 0x70, 0x9F, 0x0F, 0x01, 0x09, 0x00, 0x08, 0x87, 0xF0};
  constexpr uint16_t kShapes[] = {kCursorUnderline, kCursorInsertBlock, kCursorHidden};
  int restores = 0;  // frames that went back to a saved cursor
  int erases = 0;    // frames that erased blanks
  int repeats = 0;   // frames that repeated a cell
  for (bool monochrome : {false, true}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      std::mt19937 rng(seed);
      auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
      FrameWriter w;
      w.SetMonochrome(monochrome);
      TerminalModel t;
      Screen s = FilledScreen(' ', 0x07);
      for (int frame = 0; frame < 120; ++frame) {
        // A few boxes of one character and attribute, some cells alone,
        // and runs whose attribute alone changes, as a highlight moving.
        for (int box = pick(4); box > 0; --box) {
          int top = 1 + pick(kScreenRows), left = 1 + pick(kScreenColumns);
          int bottom = std::min(kScreenRows, top + pick(6)), right = std::min(kScreenColumns, left + pick(30));
          uint8_t ch = kChars[pick(std::size(kChars))], attr = kAttrs[pick(std::size(kAttrs))];
          for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
              s.Char(r, c) = pick(3) == 0 ? kChars[pick(std::size(kChars))] : ch;
              s.Attr(r, c) = attr;
            }
          }
        }
        for (int cell = pick(12); cell > 0; --cell) {
          int r = 1 + pick(kScreenRows), c = 1 + pick(kScreenColumns);
          s.Char(r, c) = kChars[pick(std::size(kChars))];
          s.Attr(r, c) = kAttrs[pick(std::size(kAttrs))];
        }
        if (pick(3) == 0) {
          int r = 1 + pick(kScreenRows), c = 1 + pick(60);
          uint8_t attr = kAttrs[pick(std::size(kAttrs))];
          for (int i = 0; i < 20; ++i) s.Attr(r, c + i) = attr;
        }
        s.cursorRow = static_cast<uint8_t>(1 + pick(kScreenRows));
        s.cursorCol = static_cast<uint8_t>(1 + pick(kScreenColumns));
        s.cursorShape = kShapes[pick(std::size(kShapes))];
        if (pick(40) == 0) {
          w.Invalidate();
          t.ForgetSaved();
        }
        std::string out = Next(w, s);
        restores += out.find("\x1b" "8") != std::string::npos;
        erases += out.find('X') != std::string::npos;
        repeats += out.find('b') != std::string::npos;
        Play(t, out);
        ExpectShows(t, w, s, (testing::Message() << "mono " << monochrome << " seed " << seed << " frame " << frame).GetString());
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(restores, 0) << "the frames never went back to a saved cursor";
  EXPECT_GT(erases, 0) << "the frames never erased blanks";
  EXPECT_GT(repeats, 0) << "the frames never repeated a cell";
}

TEST(FrameWriterTest, ChangingModeOrInvalidatingRedrawsAll) {
  Screen s = FilledScreen('a', 0x1F);
  FrameWriter w;
  Next(w, s);
  for (int step = 0; step < 2; ++step) {
    if (step == 0) w.SetMonochrome(true);
    else w.Invalidate();
    std::string out = Next(w, s);
    // Short, as each row is one character repeated: the cursor stays shown.
    EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J")) << step;
    TerminalModel t;
    Play(t, out);
    ExpectShows(t, w, s, step == 0 ? "monochrome" : "invalidated");
    EXPECT_EQ(t.At(25, 80).pen, TerminalModel::PenOf("\x1b[1m")) << step;
  }
}

TEST(FrameWriterTest, CursorShapes) {
  struct {
    uint16_t shape;
    CursorLook look;
  } cases[] = {
      {0x000E, CursorLook::kBlock},     {0x0607, CursorLook::kUnderline},
      {0x0B0C, CursorLook::kUnderline}, {0x000D, CursorLook::kUnderline},
      {0x0E0D, CursorLook::kHidden},    {0x2000, CursorLook::kHidden},
      {0x2607, CursorLook::kHidden},    {0xFFFF, CursorLook::kHidden},
  };
  for (const auto& c : cases) EXPECT_EQ(CursorLookOf(c.shape), c.look) << std::hex << c.shape;

  Screen s = FilledScreen(' ', 0x07);
  FrameWriter w;
  Next(w, s);
  s.cursorShape = kCursorInsertBlock;
  s.cursorRow = 25;
  s.cursorCol = 80;
  EXPECT_EQ(Next(w, s), "\x1b[25;80H\x1b[2 q");
  s.cursorShape = 0xFFFF;
  EXPECT_EQ(Next(w, s), "\x1b[?25l");
  s.cursorShape = kCursorUnderline;
  EXPECT_EQ(Next(w, s), "\x1b[4 q\x1b[?25h");
}

TEST(FrameWriterTest, RowsForTheNormalScreen) {
  Screen s = FilledScreen(' ', 0x07);
  s.Char(1, 1) = 0xC9;
  s.Attr(1, 1) = 0x1E;
  s.Char(1, 2) = 'F';
  s.Attr(1, 2) = 0x1E;
  s.Attr(2, 3) = 0x70;  // a space on grey: kept
  s.Char(3, 1) = 'x';   // beyond the last row asked for
  FrameWriter w;
  std::string out;
  w.RenderRows(s, 2, &out);
  EXPECT_EQ(out,
            "\x1b[0;93;44m\xe2\x95\x94" "F\x1b[0m\r\n"
            "\x1b[0;37;40m  \x1b[0;30;47m \x1b[0m\r\n");
  out.clear();
  w.RenderRows(s, 0, &out);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace varnelle
