// The shortest bytes that take a terminal's cursor from one cell to another
// on a screen without autowrap and without a scrolling region: an absolute
// move, a relative one, or a carriage return and line feed with a step.
#ifndef VARNELLE_PLATFORM_CURSOR_MOVES_H_
#define VARNELLE_PLATFORM_CURSOR_MOVES_H_

#include <string>

namespace varnelle {

// Where the terminal's cursor is. A row of 0 is not known at all; a column
// of 0 is not known on a known row (after the last column is written, some
// terminals stay on it and others do not).
struct CursorSpot {
  int row = 0;
  int col = 0;
  bool operator==(const CursorSpot&) const = default;
};

// Appends the shortest sequence that moves the cursor from `from` to the
// cell (row, col), both 1-based; nothing when it is there already.
void AppendCursorMove(CursorSpot from, int row, int col, std::string* out);

// The length of that sequence.
size_t CursorMoveLength(CursorSpot from, int row, int col);

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_CURSOR_MOVES_H_
