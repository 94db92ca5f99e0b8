/*
 * Plays terminal output onto a grid of cells, keeping the cursor, the pen and the saved cursor
 * from one Play to the next, so frames can be fed one after another. Play splits the bytes into
 * characters, controls and sequences and passes the sequences to SaveOrRestore, Repeat or Csi.
 * What the model does not expect stops it with an error, and what was played before that stays.
 * Column 0 stands for the place after the last column, where most operations that depend on the
 * column are refused.
 */
#include "support/terminal_model.h"

#include <charconv>

#include "text/cp437.h"

namespace varnelle {

namespace {

// The numbers of a CSI's parameters; an empty one is -1 (its default).
bool Numbers(std::string_view params, std::vector<int>* out) {
  // "3;;5" gives 3, -1, 5 and "3;" gives 3, -1, while an empty text gives an empty list.
  out->clear();
  if (params.empty()) return true;
  size_t start = 0;
  for (;;) {
    size_t semi = params.find(';', start);
    std::string_view part = params.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
    int n = -1;
    if (!part.empty()) {
      auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
      // The whole part must be a number that fits an int, so "3x" is refused, not read as 3.
      if (ec != std::errc() || end != part.data() + part.size()) return false;
    }
    out->push_back(n);
    if (semi == std::string_view::npos) return true;
    start = semi + 1;
  }
}

// The first parameter as a repeat or step count: 1 when it is absent or left empty.
int Count(const std::vector<int>& n) { return n.empty() || n[0] < 0 ? 1 : n[0]; }

}  // namespace

TerminalModel::Pen TerminalModel::PenOf(std::string_view sgr) {
  Pen pen;
  std::string error;
  // Cuts off the two opening bytes and the final m: "\x1b[1;31m" leaves "1;31", a bold pen with
  // foreground 1. Text of another form gives the default pen.
  if (sgr.starts_with("\x1b[") && sgr.ends_with('m')) ApplySgr(sgr.substr(2, sgr.size() - 3), &pen, &error);
  return pen;
}

bool TerminalModel::Play(std::string_view bytes, std::string* error) {
  size_t i = 0;
  while (i < bytes.size()) {
    char b = bytes[i];
    // REP repeats only a character written just before it.
    bool afterCharacter = lastWasCharacter_;
    // Cleared before any branch runs, so only a written character sets it again. A sequence or
    // control in between, even another REP, therefore makes a following REP an error.
    lastWasCharacter_ = false;
    if (b == '\x1b') {
      if (i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
        if (!SaveOrRestore(bytes[i + 1] == '7', error)) return false;
        i += 2;
        continue;
      }
      // In these returns the comma sets the message first and then yields false.
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return *error = "only CSI sequences, DECSC and DECRC are expected", false;
      // Looks for the final byte, the first in 0x40 to 0x7E. In "\x1b[12;5H" that is H, and the
      // parameters between are "12;5".
      size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      if (end >= bytes.size()) return *error = "unfinished sequence", false;
      // REP is handled apart from Csi because it needs afterCharacter.
      if (bytes[end] == 'b') {
        if (!Repeat(bytes.substr(i + 2, end - i - 2), afterCharacter, error)) return false;
      } else if (!Csi(bytes.substr(i + 2, end - i - 2), bytes[end], error)) {
        return false;
      }
      i = end + 1;
      continue;
    }
    if (b == '\r') {
      // Allowed from column 0 too: it makes the column known again.
      col_ = 1;
      ++i;
      continue;
    }
    if (b == '\n') {
      if (row_ == kScreenRows) return *error = "a line feed on the last row scrolls", false;
      // Elsewhere than in column 1 where it lands depends on the new-line mode.
      if (col_ != 1) return *error = "a line feed away from column 1", false;
      ++row_;
      ++i;
      continue;
    }
    if (b == '\b') {
      if (col_ <= 1) return *error = "backspace from column 1 or an unknown column", false;
      --col_;
      ++i;
      continue;
    }
    size_t start = i;
    // DecodeUtf8 moves i past the character, so the bytes from start to i are what the cell keeps.
    long c = DecodeUtf8(bytes, &i);
    if (c < 0x20) return *error = "control or malformed byte in a frame", false;
    if (col_ == 0) return *error = "text written from the column after the last one", false;
    CellAt(row_, col_) = Cell{std::string(bytes.substr(start, i - start)), pen_};
    lastCharacter_ = CellAt(row_, col_).text;
    lastWasCharacter_ = true;
    // After the last column the place is unknown until a carriage return, an absolute move or a
    // DECRC sets it.
    col_ = col_ < kScreenColumns ? col_ + 1 : 0;
  }
  return true;
}

bool TerminalModel::SaveOrRestore(bool save, std::string* error) {
  if (save) {
    if (col_ == 0) return *error = "DECSC in the column after the last one", false;
    saved_ = Saved{row_, col_, pen_};
    return true;
  }
  // Rows count from 1, so row 0 marks that nothing was saved. A restore leaves the saved state in
  // place and can be repeated.
  if (saved_.row == 0) return *error = "DECRC with nothing saved", false;
  row_ = saved_.row;
  col_ = saved_.col;
  pen_ = saved_.pen;
  return true;
}

bool TerminalModel::Repeat(std::string_view params, bool afterCharacter, std::string* error) {
  std::vector<int> n;
  if (!Numbers(params, &n) || n.size() > 1) return *error = "bad REP parameters", false;
  if (!afterCharacter) return *error = "REP not right after a character", false;
  if (lastCharacter_.size() != 1) return *error = "REP of a character of more than one byte", false;
  int count = Count(n);
  // Without autowrap the last column would take every repeat past it.
  if (col_ == 0 || col_ + count - 1 > kScreenColumns) return *error = "REP past the last column", false;
  // The pen is still the one the character was written with, since an SGR or DECRC in between
  // would have cleared the flag. From column 5 a count of 3 fills 5 to 7 and leaves the cursor at
  // 8.
  for (int c = col_; c < col_ + count; ++c) CellAt(row_, c) = Cell{lastCharacter_, pen_};
  col_ = col_ + count <= kScreenColumns ? col_ + count : 0;
  return true;
}

bool TerminalModel::Csi(std::string_view params, char final, std::string* error) {
  std::vector<int> n;
  bool privateMode = params.starts_with('?');
  bool shape = params.ends_with(' ');
  // A leading '?' or a closing space is not part of a number list, so these forms skip the parse
  // and their cases look at params itself.
  if (!privateMode && !shape && !Numbers(params, &n)) return *error = "bad parameters", false;
  // Checks before it assigns, so a refused move leaves the cursor where it was. Moves off the
  // screen are errors here, not stopped at the edge.
  auto inside = [&](int r, int c) {
    if (r < 1 || r > kScreenRows || c < 1 || c > kScreenColumns) return *error = "move off the screen", false;
    row_ = r;
    col_ = c;
    return true;
  };
  switch (final) {
    case 'H':
      if (n.size() > 2) return *error = "CUP with three parameters", false;
      // Missing, empty and zero parameters all mean 1: "5;" goes to row 5, column 1, and no
      // parameters go to the top left.
      return inside(n.size() > 0 && n[0] > 0 ? n[0] : 1, n.size() > 1 && n[1] > 0 ? n[1] : 1);
    case 'A':
    case 'B': {
      // The column stays as it is, known or not.
      int r = row_ + (final == 'B' ? Count(n) : -Count(n));
      if (r < 1 || r > kScreenRows) return *error = "move off the screen", false;
      row_ = r;
      return true;
    }
    case 'C':
    case 'D':
      if (col_ == 0) return *error = "a step from the column after the last one", false;
      return inside(row_, col_ + (final == 'C' ? Count(n) : -Count(n)));
    case 'G':
      return inside(row_, Count(n));
    case 'X': {
      // Erases with the current colours (xterm's bce); what else an erase
      // keeps of the looks differs between terminals, so none may be set.
      int count = Count(n);
      if (col_ == 0) return *error = "an erase from the column after the last one", false;
      if (pen_.bold || pen_.underline || pen_.blink || pen_.reverse) return *error = "an erase with looks set", false;
      if (col_ + count - 1 > kScreenColumns) return *error = "an erase past the last column", false;
      // The cursor does not move, unlike after REP.
      for (int c = col_; c < col_ + count; ++c) CellAt(row_, c) = Cell{" ", Pen{pen_.fg, pen_.bg}};
      return true;
    }
    case 'J':
      if (params != "2") return *error = "only a whole clear is expected", false;
      // Clears to the current background and leaves the cursor where it is, so a frame that starts
      // at the top must still move there.
      for (Cell& c : cells_) c = Cell{" ", Pen{-1, pen_.bg}};
      return true;
    case 'm':
      return ApplySgr(params, &pen_, error);
    case 'q':
      if (!shape) return *error = "q without its space", false;
      // stoi stops at the space, so "2 " gives 2.
      cursorStyle_ = std::stoi(std::string(params));
      return true;
    case 'h':
    case 'l':
      if (params != "?25") return *error = "only cursor visibility is expected", false;
      cursorVisible_ = final == 'h';
      return true;
    default:
      return *error = std::string("unexpected sequence final ") + final, false;
  }
}

bool TerminalModel::ApplySgr(std::string_view params, Pen* pen, std::string* error) {
  std::vector<int> numbers;
  if (!Numbers(params, &numbers)) return *error = "bad SGR", false;
  // A bare "\x1b[m" means a reset, the same as "\x1b[0m".
  if (numbers.empty()) numbers.push_back(0);
  for (int p : numbers) {
    // An empty parameter arrives as -1 and resets too. Parameters act from left to right, so
    // "1;;31" sets bold, drops it again and ends with foreground 1 alone. Bright colours follow
    // the first eight: 91 becomes 9.
    if (p <= 0) *pen = Pen{};
    else if (p == 1) pen->bold = true;
    else if (p == 4) pen->underline = true;
    else if (p == 5) pen->blink = true;
    else if (p == 7) pen->reverse = true;
    else if (p == 22) pen->bold = false;
    else if (p == 24) pen->underline = false;
    else if (p == 25) pen->blink = false;
    else if (p == 27) pen->reverse = false;
    else if (p >= 30 && p <= 37) pen->fg = p - 30;
    else if (p >= 40 && p <= 47) pen->bg = p - 40;
    else if (p >= 90 && p <= 97) pen->fg = p - 90 + 8;
    else return *error = "unexpected SGR " + std::to_string(p), false;
  }
  return true;
}

}  // namespace varnelle
