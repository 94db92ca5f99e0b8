// Just enough of a terminal to replay what the frame writer sends, and
// strict about it: cursor moves (absolute and relative, carriage return,
// line feed, backspace), the cursor and its SGR saved and restored (DECSC,
// DECRC), SGR looks set and reset one by one, clear, erase of characters
// (ECH, in the current colours), the last character repeated (REP),
// cursor shape and visibility, UTF-8 text, no autowrap (as the console
// sets it).
// Anything the writer must not rely on is refused: a sequence it does not
// use, a move off the screen, a line feed that would scroll, a step from
// the column after writing the last one, which terminals disagree on, an
// erase past the row's end or with looks other than colours set, a REP
// that does not follow a character of one byte (tmux repeats no other) or
// would run past the row's end, or a restore of what was not saved (or is
// no longer known to be).
#ifndef VARNELLE_TESTS_SUPPORT_TERMINAL_MODEL_H_
#define VARNELLE_TESTS_SUPPORT_TERMINAL_MODEL_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace varnelle {

class TerminalModel {
 public:
  // The looks a cell is drawn with; -1 is the terminal's default colour,
  // 0-7 the ANSI colours, 8-15 their bright forms.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Pen&) const = default;
  };
  struct Cell {
    std::string text = " ";  // the character's UTF-8 bytes
    Pen pen;
    bool operator==(const Cell&) const = default;
  };

  // Plays bytes to the terminal. False, with *error saying why, at the
  // first thing it refuses.
  bool Play(std::string_view bytes, std::string* error);

  // The pen an SGR sequence such as "\x1b[0;93;44m" leaves, from a reset.
  static Pen PenOf(std::string_view sgr);

  const Cell& At(int row, int col) const { return cells_[(row - 1) * kScreenColumns + (col - 1)]; }
  int row() const { return row_; }
  int col() const { return col_; }  // 0 after the last column was written
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStyle() const { return cursorStyle_; }  // the last DECSCUSR number

  // What DECSC saved is no longer known, as after the writer is told the
  // terminal's state is lost: a DECRC before the next DECSC is refused.
  void ForgetSaved() { saved_ = {}; }

 private:
  struct Saved {
    int row = 0;  // 0: nothing saved
    int col = 0;
    Pen pen;
  };
  bool Csi(std::string_view params, char final, std::string* error);
  bool SaveOrRestore(bool save, std::string* error);
  bool Repeat(std::string_view params, bool afterCharacter, std::string* error);
  static bool ApplySgr(std::string_view params, Pen* pen, std::string* error);
  Cell& CellAt(int row, int col) { return cells_[(row - 1) * kScreenColumns + (col - 1)]; }

  std::vector<Cell> cells_ = std::vector<Cell>(kScreenRows * kScreenColumns);
  int row_ = 1;
  int col_ = 1;
  Pen pen_;
  bool cursorVisible_ = true;
  int cursorStyle_ = 0;
  Saved saved_;
  std::string lastCharacter_;      // the last one written
  bool lastWasCharacter_ = false;  // and nothing since
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_TERMINAL_MODEL_H_
