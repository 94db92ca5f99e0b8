#include "platform/frame_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp437.h"

namespace varnelle {
namespace {

// Just enough of a terminal to replay frames: cursor moves, SGR, clear,
// cursor shape and visibility, UTF-8 text, no autowrap (as the console sets
// it). Each cell keeps its text and the SGR parameters it was drawn with.
struct MiniTerminal {
  struct Cell {
    std::string text = " ";
    std::string sgr = "0";
  };
  std::vector<Cell> cells = std::vector<Cell>(kScreenRows * kScreenColumns);
  int row = 1, col = 1;
  std::string sgr = "0";
  bool cursorVisible = true;
  int cursorStyle = 0;

  Cell& At(int r, int c) { return cells[(r - 1) * kScreenColumns + (c - 1)]; }

  void Play(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences are expected";
        size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size()) << "unfinished sequence";
        Csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      size_t start = i;
      long c = DecodeUtf8(bytes, &i);
      ASSERT_GE(c, 0x20) << "control or malformed byte in a frame";
      ASSERT_TRUE(row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenColumns);
      At(row, col) = Cell{std::string(bytes.substr(start, i - start)), sgr};
      if (col < kScreenColumns) ++col;
    }
  }

  void Csi(std::string_view params, char final) {
    switch (final) {
      case 'H': {
        size_t semi = params.find(';');
        row = params.empty() ? 1 : std::stoi(std::string(params.substr(0, semi)));
        col = semi == std::string_view::npos ? 1 : std::stoi(std::string(params.substr(semi + 1)));
        break;
      }
      case 'J':
        ASSERT_EQ(params, "2");
        for (Cell& c : cells) c = Cell{" ", sgr};
        break;
      case 'm':
        sgr = std::string(params);
        break;
      case 'q':
        cursorStyle = std::stoi(std::string(params));
        break;
      case 'h':
      case 'l':
        ASSERT_EQ(params, "?25");
        cursorVisible = final == 'h';
        break;
      default:
        FAIL() << "unexpected sequence final " << final;
    }
  }
};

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

std::string Glyph(uint8_t ch) {
  std::string out;
  AppendUtf8(kCp437ToUnicode[ch], &out);
  return out;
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
  ASSERT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J")) << "a first frame clears the terminal";
  MiniTerminal t;
  t.Play(out);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      uint8_t ch = s.Char(r, c);
      std::string want = ch == 0 ? " " : Glyph(ch);
      ASSERT_EQ(t.At(r, c).text, want) << r << "," << c;
      ASSERT_EQ("\x1b[" + t.At(r, c).sgr + "m", w.Sgr(s.Attr(r, c))) << r << "," << c;
    }
  }
  EXPECT_EQ(t.At(3, 2).text, "\u263A");  // 0x01
  EXPECT_EQ(t.At(4, 48).text, "\u2302");  // 0x7F
  EXPECT_EQ(t.At(6, 16).text, "\u00A0");  // 0xFF
  EXPECT_EQ(t.row, 12);
  EXPECT_EQ(t.col, 7);
  EXPECT_TRUE(t.cursorVisible);
  EXPECT_EQ(t.cursorStyle, 4);
}

TEST(FrameWriterTest, LaterFramesSendOnlyTheChanges) {
  Screen s = FilledScreen(' ', 0x07);
  FrameWriter w;
  Next(w, s);
  EXPECT_EQ(Next(w, s), "") << "nothing changed";

  s.Char(12, 40) = 'X';
  EXPECT_EQ(Next(w, s), "\x1b[?25l\x1b[12;40HX\x1b[1;1H\x1b[?25h");

  // Three neighbours in one attribute share one SGR and one move; the
  // attribute change after them gets its own SGR.
  s.Attr(5, 10) = s.Attr(5, 11) = s.Attr(5, 12) = 0x1E;
  s.Char(5, 13) = 'z';
  s.Attr(5, 13) = 0x1E;
  s.Attr(5, 14) = 0x4F;
  EXPECT_EQ(Next(w, s), "\x1b[?25l\x1b[5;10H\x1b[0;93;44m   z\x1b[0;97;41m \x1b[1;1H\x1b[?25h");

  // The same attribute again on a later row: no SGR is sent.
  s.Char(6, 1) = 'k';
  s.Attr(6, 1) = 0x4F;
  s.cursorShape = kCursorHidden;
  EXPECT_EQ(Next(w, s), "\x1b[?25l\x1b[6;1Hk");
}

TEST(FrameWriterTest, LastColumnIsFollowedByAMove) {
  Screen s = FilledScreen(' ', 0x07);
  FrameWriter w;
  Next(w, s);
  s.Char(3, 80) = 'a';
  s.Char(4, 1) = 'b';
  EXPECT_EQ(Next(w, s), "\x1b[?25l\x1b[3;80Ha\x1b[4;1Hb\x1b[1;1H\x1b[?25h");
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
  std::string out;
  w.Render(s, &out);
  MiniTerminal t;
  t.Play(out);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(w.Sgr(c.attr), c.sgr) << std::hex << int(c.attr);
    EXPECT_EQ(t.At(1, static_cast<int>(i) + 1).text, c.blank ? " " : "#") << std::hex << int(c.attr);
  }
}

TEST(FrameWriterTest, ChangingModeOrInvalidatingRedrawsAll) {
  Screen s = FilledScreen('a', 0x1F);
  FrameWriter w;
  Next(w, s);
  for (int step = 0; step < 2; ++step) {
    if (step == 0) w.SetMonochrome(true);
    else w.Invalidate();
    std::string out = Next(w, s);
    EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J")) << step;
    MiniTerminal t;
    t.Play(out);
    EXPECT_EQ(t.At(25, 80).text, "a") << step;
    EXPECT_EQ(t.At(25, 80).sgr, "0;1") << step;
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
