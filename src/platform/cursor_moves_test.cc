#include "platform/cursor_moves.h"

#include <gtest/gtest.h>

namespace varnelle {
namespace {

TEST(CursorMovesTest, TheShortestOfTheWays) {
  struct {
    CursorSpot from;
    int row, col;
    const char* bytes;
  } cases[] = {
      {{5, 9}, 5, 9, ""},                        // already there
      {{0, 0}, 1, 1, "\x1b[H"},                  // not known: absolute, defaults left out
      {{0, 0}, 7, 1, "\x1b[7H"},
      {{0, 0}, 1, 9, "\x1b[;9H"},
      {{0, 0}, 12, 40, "\x1b[12;40H"},
      {{5, 9}, 5, 10, "\x1b[C"},                 // along the row
      {{5, 9}, 5, 12, "\x1b[3C"},
      {{5, 9}, 5, 30, "\x1b[30G"},              // a column is as short
      {{5, 9}, 5, 8, "\b"},                      // back one or two: backspaces
      {{5, 9}, 5, 7, "\b\b"},
      {{5, 40}, 5, 35, "\x1b[5D"},
      {{5, 40}, 5, 1, "\r"},                     // to column 1: a carriage return
      {{5, 40}, 5, 3, "\x1b[3G"},
      {{5, 0}, 5, 1, "\r"},                      // from past the last column: never a step
      {{5, 0}, 5, 70, "\x1b[70G"},
      {{5, 9}, 6, 9, "\x1b[B"},                  // down and up in the same column
      {{5, 9}, 2, 9, "\x1b[3A"},
      {{5, 40}, 6, 1, "\r\n"},                   // next row's start
      {{5, 0}, 6, 2, "\r\n\x1b[C"},
      {{24, 80}, 25, 1, "\r\n"},                 // a line feed from row 24 cannot scroll
      {{13, 25}, 17, 5, "\x1b[17;5H"},           // elsewhere: absolute
      {{25, 0}, 1, 1, "\x1b[H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.row << "," << c.from.col << " -> " << c.row << "," << c.col);
    std::string out = "x";
    AppendCursorMove(c.from, c.row, c.col, &out);
    EXPECT_EQ(out, std::string("x") + c.bytes);
    EXPECT_EQ(CursorMoveLength(c.from, c.row, c.col), out.size() - 1);
  }
}

}  // namespace
}  // namespace varnelle
