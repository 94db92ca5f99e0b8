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

// CSI 5 b repeats a character of one byte five times in four bytes: no
// shorter run pays.
constexpr int kShortestRepeat = 5;

// DECSC saves the cursor's cell and SGR; DECRC goes back to both.
constexpr std::string_view kSaveCursor = "\x1b" "7";
constexpr std::string_view kRestoreCursor = "\x1b" "8";

// Up to this many spans, every way of drawing is tried; a frame with more
// (a new screen) is drawn from the top, and saves the cursor only when the
// move back to it is longer than saving and restoring.
constexpr size_t kPlannedSpans = 8;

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
  terminal_ = {};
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

void FrameWriter::FindChanges(const Screen& screen) {
  std::vector<Span>& spans = spans_;
  spans.clear();
  for (int row = 1; row <= kScreenRows; ++row) {
    size_t rowStart = Screen::Offset(row, 1);
    if (valid_ && std::memcmp(&shown_[rowStart], &screen.memory[rowStart], kScreenColumns * 2) == 0) continue;
    Span span{row, 0, 0};
    for (int col = 1; col <= kScreenColumns; ++col) {
      size_t cell = rowStart / 2 + static_cast<size_t>(col - 1);
      changed_[cell] = !valid_ || CellChanged(screen, cell * 2);
      if (!changed_[cell]) continue;
      if (span.first != 0 && col - span.last - 1 > kLongestRewrite) {
        spans.push_back(span);
        span.first = 0;
      }
      if (span.first == 0) span.first = col;
      span.last = col;
    }
    if (span.first != 0) spans.push_back(span);
  }
}

size_t FrameWriter::MoveCost(const TerminalState& t, int row, int col, int style, bool* restore) const {
  size_t direct = CursorMoveLength(t.cursor, row, col) + StyleChange(t.style, style).size();
  *restore = false;
  if (t.saved.row == 0) return direct;
  size_t back = kRestoreCursor.size() + CursorMoveLength(t.saved, row, col) + StyleChange(t.savedStyle, style).size();
  if (back >= direct) return direct;
  *restore = true;
  return back;
}

void FrameWriter::MoveTo(int row, int col, bool restore, Pass* pass) const {
  TerminalState& t = pass->terminal;
  if (restore) {
    pass->out.append(kRestoreCursor);
    t.cursor = t.saved;
    t.style = t.savedStyle;
  }
  AppendCursorMove(t.cursor, row, col, &pass->out);
  t.cursor = {row, col};
}

// Inline: it runs for every cell drawn, from two places.
inline void FrameWriter::DrawCell(const Screen& screen, int row, int col, Pass* pass) const {
  TerminalState& t = pass->terminal;
  uint8_t attr = screen.Attr(row, col);
  pass->out.append(StyleChange(t.style, StyleOf(attr)));
  t.style = StyleOf(attr);
  if (pass->saveAt == CursorSpot{row, col}) {
    pass->out.append(kSaveCursor);
    t.saved = {row, col};
    t.savedStyle = t.style;
    pass->saveAt = {};
  }
  AppendGlyph(screen.Char(row, col), attr, &pass->out);
  // After the last column the column is not known: some terminals stay on
  // it, others step past it (autowrap is off, nothing wraps).
  t.cursor = {row, col < kScreenColumns ? col + 1 : 0};
}

void FrameWriter::ReachColumn(const Screen& screen, int row, int col, Pass* pass) const {
  const TerminalState& t = pass->terminal;
  if (t.cursor == CursorSpot{row, col}) return;
  int target = StyleOf(screen.Attr(row, col));
  bool restore;
  size_t moving = MoveCost(t, row, col, target, &restore);
  if (t.cursor.row == row && t.cursor.col != 0 && t.cursor.col < col && col - t.cursor.col <= kLongestRewrite) {
    size_t writing = 0;
    int style = t.style;
    for (int c = t.cursor.col; c < col; ++c) {
      uint8_t attr = screen.Attr(row, c);
      writing += StyleChange(style, StyleOf(attr)).size() + GlyphLength(screen.Char(row, c), attr);
      style = StyleOf(attr);
    }
    writing += StyleChange(style, target).size();
    if (writing < moving) {
      // The cells between are unchanged: what they show is written again.
      for (int c = t.cursor.col; c < col; ++c) DrawCell(screen, row, c, pass);
      return;
    }
  }
  MoveTo(row, col, restore, pass);
}

bool FrameWriter::Erasable(int style) const {
  // An erase leaves the colours and no other look: no blink, and in
  // monochrome only the plain look.
  return (style & kMonoStyle) ? style == kMonoStyle : (style & 0x80) == 0;
}

int FrameWriter::ErasableBlanks(const Screen& screen, const Span& span, int col, CursorSpot cursorAt) const {
  int style = StyleOf(screen.Attr(span.row, col));
  if (!Erasable(style)) return 0;
  int blanks = 0;
  // The cell under the cursor is written: terminals colour the cursor
  // from it, and not all of them keep the foreground of an erased cell.
  for (int c = col; c <= span.last && CursorSpot{span.row, c} != cursorAt; ++c) {
    uint8_t ch = screen.Char(span.row, c), attr = screen.Attr(span.row, c);
    if (ShownChar(ch, attr) != ' ' || StyleOf(attr) != style) break;
    if (Changed(span.row, c)) blanks = c - col + 1;
  }
  return blanks;
}

bool FrameWriter::EraseBlanks(int blanks, int style, CursorSpot next, int nextStyle, Pass* pass) const {
  TerminalState& t = pass->terminal;
  std::string erase = "\x1b[" + std::to_string(blanks) + "X";
  // Written, the blanks take the cursor past them; erased, it stays.
  TerminalState written = t, erased = t;
  written.style = erased.style = style;
  written.cursor.col = t.cursor.col + blanks <= kScreenColumns ? t.cursor.col + blanks : 0;
  bool restore;
  size_t afterWriting = static_cast<size_t>(blanks), afterErasing = erase.size();
  if (next.row != 0) {
    afterWriting += MoveCost(written, next.row, next.col, nextStyle, &restore);
    afterErasing += MoveCost(erased, next.row, next.col, nextStyle, &restore);
  }
  if (afterErasing >= afterWriting) return false;
  pass->out.append(StyleChange(t.style, style));
  pass->out.append(erase);
  t.style = style;
  return true;
}

int FrameWriter::RepeatCell(const Screen& screen, const Span& span, int col, Pass* pass) const {
  uint8_t shown = ShownChar(screen.Char(span.row, col), screen.Attr(span.row, col));
  // tmux repeats only a character of one byte.
  if (kCp437ToUnicode[shown] >= 0x80) return 0;
  int style = StyleOf(screen.Attr(span.row, col));
  // The same look again, changed or not, up to the span's end and short
  // of the cell the cursor is saved on before it is drawn.
  int repeats = 0;
  for (int c = col + 1; c <= span.last && CursorSpot{span.row, c} != pass->saveAt; ++c) {
    uint8_t ch = screen.Char(span.row, c), attr = screen.Attr(span.row, c);
    if (ShownChar(ch, attr) != shown || StyleOf(attr) != style) break;
    ++repeats;
  }
  if (repeats == 0) return 0;
  std::string repeat = "\x1b[";
  if (repeats != 1) repeat.append(std::to_string(repeats));
  repeat.push_back('b');
  if (repeat.size() >= static_cast<size_t>(repeats)) return 0;
  pass->out.append(repeat);
  int last = col + repeats;
  pass->terminal.cursor.col = last < kScreenColumns ? last + 1 : 0;
  return repeats;
}

FrameWriter::Pass FrameWriter::Draw(const Screen& screen, const std::vector<Span>& order, const TerminalState& from,
                                    CursorSpot cursorAt, bool saveAtCursor) const {
  Pass pass{from, {}, saveAtCursor ? cursorAt : CursorSpot{}};
  for (size_t i = 0; i < order.size(); ++i) {
    const Span& span = order[i];
    for (int col = span.first; col <= span.last; ++col) {
      if (!Changed(span.row, col)) continue;
      if (pass.terminal.cursor != CursorSpot{span.row, col}) ReachColumn(screen, span.row, col, &pass);
      uint8_t ch = screen.Char(span.row, col), attr = screen.Attr(span.row, col);
      int blanks = ShownChar(ch, attr) == ' ' ? ErasableBlanks(screen, span, col, cursorAt) : 0;
      if (blanks > 1) {
        // Where the cursor goes after the blanks, and in what style: the
        // next cell to draw, or its place at the end.
        int style = StyleOf(attr);
        int after = col + blanks;
        while (after <= span.last && !Changed(span.row, after)) ++after;
        bool atEnd = after > span.last && i + 1 == order.size();
        CursorSpot next = atEnd                ? cursorAt
                          : after <= span.last ? CursorSpot{span.row, after}
                                               : CursorSpot{order[i + 1].row, order[i + 1].first};
        int nextStyle = atEnd ? style : StyleOf(screen.Attr(next.row, next.col));
        if (EraseBlanks(blanks, style, next, nextStyle, &pass)) {
          col += blanks - 1;
          continue;
        }
      }
      DrawCell(screen, span.row, col, &pass);
      if (span.last - col >= kShortestRepeat && screen.Char(span.row, col + 1) == ch) {
        col += RepeatCell(screen, span, col, &pass);
      }
    }
  }
  if (cursorAt.row == 0) return pass;
  TerminalState& t = pass.terminal;
  size_t drawn = pass.out.size();
  // Back to the saved cell when that is as short, counting the SGR back to
  // the style the frame ended in, which the next one is likely to start
  // with: the cursor and the saved cell are then the same at its start.
  size_t back = kRestoreCursor.size() + StyleChange(t.savedStyle, t.style).size();
  if (t.saved == cursorAt && back <= CursorMoveLength(t.cursor, cursorAt.row, cursorAt.col)) {
    pass.out.append(kRestoreCursor);
    t.style = t.savedStyle;
  } else {
    AppendCursorMove(t.cursor, cursorAt.row, cursorAt.col, &pass.out);
  }
  t.cursor = cursorAt;
  pass.ending = pass.out.size() - drawn;
  return pass;
}

void FrameWriter::Render(const Screen& screen, std::string* out) {
  CursorLook look = CursorLookOf(screen.cursorShape);
  CursorSpot cursorAt;
  if (look != CursorLook::kHidden) {
    cursorAt = {std::clamp<int>(screen.cursorRow, 1, kScreenRows),
                std::clamp<int>(screen.cursorCol, 1, kScreenColumns)};
  }
  std::string clear;
  TerminalState from = terminal_;
  if (!valid_) {
    clear = "\x1b[0m\x1b[H\x1b[2J";
    from.cursor = {1, 1};
  }
  FindChanges(screen);
  const std::vector<Span>& spans = spans_;
  auto holdsCursor = [&](const Span& s) {
    return s.row == cursorAt.row && s.first <= cursorAt.col && cursorAt.col <= s.last;
  };
  auto cursorSpan = std::find_if(spans.begin(), spans.end(), holdsCursor);

  // Top down, without saving the cursor; then, for a few spans, with the
  // span under the cursor drawn last, and saving the cursor. The shortest
  // wins, and of equals the one that saves. A frame of many spans (a new
  // screen) saves the cursor when the move back to it is long, whatever
  // the two bytes: the next frame is likely to redraw the cell under it.
  Pass best = Draw(screen, spans, from, cursorAt, false);
  auto consider = [&](const std::vector<Span>& order, bool save) {
    Pass pass = Draw(screen, order, from, cursorAt, save);
    if (pass.out.size() < best.out.size() || (save && pass.out.size() == best.out.size())) best = std::move(pass);
  };
  if (cursorSpan != spans.end() && spans.size() > kPlannedSpans) {
    if (best.ending > kSaveCursor.size() + kRestoreCursor.size()) best = Draw(screen, spans, from, cursorAt, true);
  } else if (cursorSpan != spans.end()) {
    consider(spans, true);
    if (cursorSpan + 1 != spans.end()) {
      std::vector<Span> cursorLast = spans;
      auto moved = cursorLast.begin() + (cursorSpan - spans.begin());
      std::rotate(moved, moved + 1, cursorLast.end());
      consider(cursorLast, false);
      consider(cursorLast, true);
    }
  }
  shown_ = screen.memory;
  valid_ = true;
  terminal_ = best.terminal;

  size_t drawing = clear.size() + best.out.size() - best.ending;
  bool hideFirst = drawing != 0 && (look == CursorLook::kHidden || drawing > kQuietFrameBytes);
  if (hideFirst && cursorVisible_ != 0) {
    out->append("\x1b[?25l");
    cursorVisible_ = 0;
  }
  out->append(clear);
  out->append(best.out);
  if (look == CursorLook::kHidden) {
    if (cursorVisible_ != 0) out->append("\x1b[?25l");
    cursorVisible_ = 0;
    return;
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
