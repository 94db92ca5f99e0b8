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

void AppendMoveTo(int row, int col, std::string* out) {
  out->append("\x1b[");
  AppendNumber(row, out);
  out->push_back(';');
  AppendNumber(col, out);
  out->push_back('H');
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
  cursorRow_ = 0;
  cursorCol_ = 0;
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

void FrameWriter::AppendGlyph(uint8_t ch, uint8_t attr, std::string* out) const {
  if (ch == 0 || (monochrome_ && Invisible(attr))) {
    out->push_back(' ');
  } else {
    AppendUtf8(kCp437ToUnicode[ch], out);
  }
}

void FrameWriter::Render(const Screen& screen, std::string* out) {
  if (!valid_) {
    out->append("\x1b[0m\x1b[H\x1b[2J");
    cursorRow_ = 1;
    cursorCol_ = 1;
  }
  bool drawing = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    size_t rowStart = Screen::Offset(row, 1);
    if (valid_ && std::memcmp(&shown_[rowStart], &screen.memory[rowStart], kScreenColumns * 2) == 0) continue;
    for (int col = 1; col <= kScreenColumns; ++col) {
      size_t at = Screen::Offset(row, col);
      uint8_t ch = screen.memory[at];
      uint8_t attr = screen.memory[at + 1];
      if (valid_ && shown_[at] == ch && shown_[at + 1] == attr) continue;
      if (!drawing && cursorVisible_ != 0) {
        // Drawing with the cursor visible makes it flicker across the screen.
        out->append("\x1b[?25l");
        cursorVisible_ = 0;
      }
      drawing = true;
      if (cursorRow_ != row || cursorCol_ != col) AppendMoveTo(row, col, out);
      int style = StyleOf(attr);
      if (style != style_) {
        out->append(SgrOfStyle(style));
        style_ = style;
      }
      AppendGlyph(ch, attr, out);
      // After the last column this is column 81, which no cell has: the
      // next cell gets a move (autowrap is off, nothing wraps).
      cursorRow_ = row;
      cursorCol_ = col + 1;
    }
  }
  shown_ = screen.memory;
  valid_ = true;

  CursorLook look = CursorLookOf(screen.cursorShape);
  if (look == CursorLook::kHidden) {
    if (cursorVisible_ != 0) out->append("\x1b[?25l");
    cursorVisible_ = 0;
    return;
  }
  int row = std::clamp<int>(screen.cursorRow, 1, kScreenRows);
  int col = std::clamp<int>(screen.cursorCol, 1, kScreenColumns);
  if (cursorRow_ != row || cursorCol_ != col) {
    AppendMoveTo(row, col, out);
    cursorRow_ = row;
    cursorCol_ = col;
  }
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
