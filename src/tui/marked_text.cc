/*
 * Writes text on one row, each 0x02 byte switching between two attributes; the cells gather in an
 * image that reaches the screen in one call. Characters beyond the screen width are dropped.
 */
#include "tui/screen_library.h"

namespace varnelle {

void WriteMarkedText(Screen& screen, int row, int col, uint8_t normalAttr, uint8_t markedAttr,
                     std::string_view text) {
  constexpr char kSwitch = 0x02;
  ScreenImage image;
  image.height = 1;
  uint8_t attr = normalAttr;
  int cells = 0;
  for (char c : text) {
    if (c == kSwitch) {
      attr = attr == normalAttr ? markedAttr : normalAttr;
    } else if (cells < kScreenColumns) {
      image.cells[2 * cells] = static_cast<uint8_t>(c);
      image.cells[2 * cells + 1] = attr;
      ++cells;
    }
  }
  // Empty text, or text of switches alone, leaves the screen untouched.
  if (cells == 0) return;
  image.width = static_cast<uint8_t>(cells);
  PutImage(screen, row, col, image);
}

}  // namespace varnelle
