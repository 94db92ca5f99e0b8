#include "platform/frame_writer.h"

#include <algorithm>
#include <cstring>

#include "text/cp437.h"

namespace varnelle {

namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int kAnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Monochrome looks, folded into a style number that cannot be a colour
// attribute.
constexpr int kMonoStyle = 0x1000;
constexpr int kMonoBold = 1;
constexpr int kMonoUnderline = 2;
constexpr int kMonoBlink = 4;
constexpr int kMonoReverse = 8;

bool Invisible(uint8_t attr) { return (attr & 0x77) == 0; }

void AppendNumber(int n, std::string* out) { out->append(std::to_string(n)); }

// A frame this short reaches the terminal in one read and is painted at
// once; a longer one may be painted halfway, and a visible cursor would be
// seen running over the screen: it is hidden while such a frame is drawn.
constexpr size_t kQuietFrameBytes = 512;

// A move along a row takes five bytes at most, so only a gap of fewer
// unchanged cells can be shorter to write again.
constexpr int kLongestRewrite = 4;

void AppendParameter(int n, std::string* params) {
  if (!params->empty()) params->push_back(';');
  AppendNumber(n, params);
}

}  // namespace

CursorLook CursorLookOf(uint16_t shape) {
  int start = shape >> 8;
  int end = shape & 0xFF;
  if ((start & 0x20) || start > end) return CursorLook::kHidden;
  return shape == kCursorInsertBlock ? CursorLook::kBlock : CursorLook::kUnderline;
}

void FrameWriter::SetMonochrome(bool on) {
  if (on == monochrome_) return;
  monochrome_ = on;
  Invalidate();
}

void FrameWriter::Invalidate() {
  valid_ = false;
  style_ = -1;
  cursor_ = {};
  cursorVisible_ = -1;
  cursorShape_ = -1;
}

int FrameWriter::StyleOf(uint8_t attr) const {
  if (!monochrome_) return attr;
  int style = kMonoStyle;
  if (Invisible(attr)) return style;
  if (attr & 0x08) style |= kMonoBold;
  if (attr & 0x80) style |= kMonoBlink;
  if ((attr & 0x77) == 0x70) {
    style |= kMonoReverse;
  } else if ((attr & 0x07) == 0x01) {
    style |= kMonoUnderline;
  }
  return style;
}

std::string FrameWriter::SgrOfStyle(int style) const {
  std::string s = "\x1b[0";
  if (style & kMonoStyle) {
    if (style & kMonoBold) s += ";1";
    if (style & kMonoUnderline) s += ";4";
    if (style & kMonoBlink) s += ";5";
    if (style & kMonoReverse) s += ";7";
  } else {
    int fg = style & 0x0F;
    s += ';';
    AppendNumber((fg & 8 ? 90 : 30) + kAnsiOfCga[fg & 7], &s);
    s += ';';
    AppendNumber(40 + kAnsiOfCga[(style >> 4) & 7], &s);
    if (style & 0x80) s += ";5";
  }
  s += 'm';
  return s;
}

std::string FrameWriter::Sgr(uint8_t attr) const { return SgrOfStyle(StyleOf(attr)); }

std::string FrameWriter::StyleChange(int from, int to) const {
  if (from == to) return {};
  std::string reset = SgrOfStyle(to);
  if (from < 0 || ((from ^ to) & kMonoStyle)) return reset;
  std::string params;
  if (to & kMonoStyle) {
    // Each look on or off by itself: 1/22 bold, 4/24 underline, 5/25
    // blink, 7/27 reverse.
    constexpr struct {
      int flag, on, off;
    } kLooks[] = {{kMonoBold, 1, 22}, {kMonoUnderline, 4, 24}, {kMonoBlink, 5, 25}, {kMonoReverse, 7, 27}};
    for (const auto& look : kLooks) {
      if ((from ^ to) & look.flag) AppendParameter(to & look.flag ? look.on : look.off, &params);
    }
  } else {
    int fg = to & 0x0F;
    if ((from ^ to) & 0x0F) AppendParameter((fg & 8 ? 90 : 30) + kAnsiOfCga[fg & 7], &params);
    if ((from ^ to) & 0x70) AppendParameter(40 + kAnsiOfCga[(to >> 4) & 7], &params);
    if ((from ^ to) & 0x80) AppendParameter(to & 0x80 ? 5 : 25, &params);
  }
  std::string change = "\x1b[" + params + "m";
  return change.size() <= reset.size() ? change : reset;
}

void FrameWriter::ChangeStyle(int to, std::string* out) {
  out->append(StyleChange(style_, to));
  style_ = to;
}

void FrameWriter::AppendGlyph(uint8_t ch, uint8_t attr, std::string* out) const {
  if (ch == 0 || (monochrome_ && Invisible(attr))) {
    out->push_back(' ');
  } else {
    AppendUtf8(kCp437ToUnicode[ch], out);
  }
}

size_t FrameWriter::GlyphLength(uint8_t ch, uint8_t attr) const {
  if (ch == 0 || (monochrome_ && Invisible(attr))) return 1;
  char32_t c = kCp437ToUnicode[ch];
  return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

uint8_t FrameWriter::ShownChar(uint8_t ch, uint8_t attr) const {
  return ch == 0 || (monochrome_ && Invisible(attr)) ? ' ' : ch;
}

bool FrameWriter::CellChanged(const Screen& screen, size_t at) const {
  uint8_t ch = screen.memory[at], attr = screen.memory[at + 1];
  uint8_t wasCh = shown_[at], wasAttr = shown_[at + 1];
  if (ch == wasCh && attr == wasAttr) return false;
  return ShownChar(ch, attr) != ShownChar(wasCh, wasAttr) || StyleOf(attr) != StyleOf(wasAttr);
}

void FrameWriter::DrawCell(const Screen& screen, int row, int col, std::string* out) {
  uint8_t attr = screen.Attr(row, col);
  ChangeStyle(StyleOf(attr), out);
  AppendGlyph(screen.Char(row, col), attr, out);
  // After the last column the column is not known: some terminals stay on
  // it, others step past it (autowrap is off, nothing wraps).
  cursor_ = {row, col < kScreenColumns ? col + 1 : 0};
}

void FrameWriter::ReachColumn(const Screen& screen, int row, int col, std::string* out) {
  if (cursor_ == CursorSpot{row, col}) return;
  int target = StyleOf(screen.Attr(row, col));
  if (cursor_.row == row && cursor_.col != 0 && cursor_.col < col && col - cursor_.col <= kLongestRewrite) {
    size_t moving = CursorMoveLength(cursor_, row, col) + StyleChange(style_, target).size();
    size_t writing = 0;
    int style = style_;
    for (int c = cursor_.col; c < col; ++c) {
      uint8_t attr = screen.Attr(row, c);
      writing += StyleChange(style, StyleOf(attr)).size() + GlyphLength(screen.Char(row, c), attr);
      style = StyleOf(attr);
    }
    writing += StyleChange(style, target).size();
    if (writing < moving) {
      // The cells between are unchanged: what they show is written again.
      for (int c = cursor_.col; c < col; ++c) DrawCell(screen, row, c, out);
      return;
    }
  }
  AppendCursorMove(cursor_, row, col, out);
  cursor_ = {row, col};
}

void FrameWriter::DrawRow(const Screen& screen, int row, std::string* out) {
  for (int col = 1; col <= kScreenColumns; ++col) {
    if (valid_ && !CellChanged(screen, Screen::Offset(row, col))) continue;
    ReachColumn(screen, row, col, out);
    DrawCell(screen, row, col, out);
  }
}

void FrameWriter::Render(const Screen& screen, std::string* out) {
  std::string drawing;
  if (!valid_) {
    drawing.append("\x1b[0m\x1b[H\x1b[2J");
    cursor_ = {1, 1};
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    size_t rowStart = Screen::Offset(row, 1);
    if (valid_ && std::memcmp(&shown_[rowStart], &screen.memory[rowStart], kScreenColumns * 2) == 0) continue;
    DrawRow(screen, row, &drawing);
  }
  shown_ = screen.memory;
  valid_ = true;

  CursorLook look = CursorLookOf(screen.cursorShape);
  bool hideFirst = !drawing.empty() && (look == CursorLook::kHidden || drawing.size() > kQuietFrameBytes);
  if (hideFirst && cursorVisible_ != 0) {
    out->append("\x1b[?25l");
    cursorVisible_ = 0;
  }
  out->append(drawing);
  if (look == CursorLook::kHidden) {
    if (cursorVisible_ != 0) out->append("\x1b[?25l");
    cursorVisible_ = 0;
    return;
  }
  int row = std::clamp<int>(screen.cursorRow, 1, kScreenRows);
  int col = std::clamp<int>(screen.cursorCol, 1, kScreenColumns);
  AppendCursorMove(cursor_, row, col, out);
  cursor_ = {row, col};
  // DECSCUSR 2 is a steady block, 4 a steady underline.
  int shape = look == CursorLook::kBlock ? 2 : 4;
  if (cursorShape_ != shape) {
    out->append(shape == 2 ? "\x1b[2 q" : "\x1b[4 q");
    cursorShape_ = shape;
  }
  if (cursorVisible_ != 1) out->append("\x1b[?25h");
  cursorVisible_ = 1;
}

void FrameWriter::RenderRows(const Screen& screen, int lastRow, std::string* out) const {
  lastRow = std::min(lastRow, kScreenRows);
  for (int row = 1; row <= lastRow; ++row) {
    int last = kScreenColumns;
    for (; last >= 1; --last) {
      uint8_t ch = screen.Char(row, last);
      uint8_t attr = screen.Attr(row, last);
      bool blankGlyph = ch == 0 || ch == 0x20 || ch == 0xFF || (monochrome_ && Invisible(attr));
      int style = StyleOf(attr);
      bool plainBackground = monochrome_ ? !(style & (kMonoReverse | kMonoUnderline)) : (attr & 0xF0) == 0;
      if (!blankGlyph || !plainBackground) break;
    }
    int style = -1;
    for (int col = 1; col <= last; ++col) {
      uint8_t attr = screen.Attr(row, col);
      if (StyleOf(attr) != style) {
        style = StyleOf(attr);
        out->append(SgrOfStyle(style));
      }
      AppendGlyph(screen.Char(row, col), attr, out);
    }
    if (style != -1) out->append("\x1b[0m");
    out->append("\r\n");
  }
}

}  // namespace varnelle
