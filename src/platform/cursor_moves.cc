#include "platform/cursor_moves.h"

namespace varnelle {

namespace {

// CSI n final, with a count of 1 left out as its default.
void AppendStep(int n, char final, std::string* out) {
  out->append("\x1b[");
  if (n != 1) out->append(std::to_string(n));
  out->push_back(final);
}

void AppendAbsolute(int row, int col, std::string* out) {
  out->append("\x1b[");
  if (row != 1) out->append(std::to_string(row));
  if (col != 1) {
    out->push_back(';');
    out->append(std::to_string(col));
  }
  out->push_back('H');
}

void KeepShorter(std::string&& candidate, std::string* best) {
  if (candidate.size() < best->size()) *best = std::move(candidate);
}

// Along the current row, from column fromCol (0: not known) to col.
std::string Horizontal(int fromCol, int col) {
  if (fromCol == col) return {};
  std::string best = "\r";
  if (col > 1) AppendStep(col - 1, 'C', &best);
  std::string absolute = "\x1b[";
  if (col != 1) absolute.append(std::to_string(col));
  absolute.push_back('G');
  KeepShorter(std::move(absolute), &best);
  if (fromCol != 0) {
    std::string relative;
    if (col > fromCol) {
      AppendStep(col - fromCol, 'C', &relative);
    } else {
      AppendStep(fromCol - col, 'D', &relative);
      if (fromCol - col < 3) relative.assign(fromCol - col, '\b');
    }
    KeepShorter(std::move(relative), &best);
  }
  return best;
}

std::string ShortestMove(CursorSpot from, int row, int col) {
  std::string best;
  AppendAbsolute(row, col, &best);
  if (from.row == 0) return best;
  if (from.row == row) {
    KeepShorter(Horizontal(from.col, col), &best);
    return best;
  }
  std::string vertical;
  AppendStep(row > from.row ? row - from.row : from.row - row, row > from.row ? 'B' : 'A', &vertical);
  KeepShorter(vertical + Horizontal(from.col, col), &best);
  // Carriage return and line feed: the line feed never comes from the last
  // row, so it cannot scroll, and it lands in column 1 whatever the
  // terminal's new-line mode.
  if (row == from.row + 1) KeepShorter("\r\n" + Horizontal(1, col), &best);
  return best;
}

}  // namespace

void AppendCursorMove(CursorSpot from, int row, int col, std::string* out) {
  if (from == CursorSpot{row, col}) return;
  out->append(ShortestMove(from, row, col));
}

size_t CursorMoveLength(CursorSpot from, int row, int col) {
  if (from == CursorSpot{row, col}) return 0;
  return ShortestMove(from, row, col).size();
}

}  // namespace varnelle
