/*
 * Draws the frame around a list's items in code page 437 characters: a three-line heading box
 * fitted to its text, and a marker telling whether the list goes on past the page. The up and down
 * markers differ only in the arrow they hand to one shared writer.
 */
#include "browse/list_headings.h"

#include <string>

#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr size_t kMarkerWidth = 8;

// A box line: the left corner, the run, the right corner.
std::string BoxLine(std::string_view left, char run, std::string_view right, size_t width) {
  std::string line(left);
  // The run leaves room for two one-byte corners, so width must be at least 2; a width of 5 gives
  // a run of 3.
  line.append(width - 2, run);
  line += right;
  return line;
}

void WriteMarker(Tui& tui, int row, int col, bool shown, char arrow) {
  if (shown) {
    const std::string marker = std::string(1, arrow) + " PLUS " + arrow;
    WriteTextAttr(tui.screen, row, col, tui.palette.ListColours[ListMarker], marker);
  } else {
    // Blanks wipe a marker left by an earlier page; 8 is the arrow, the six characters of " PLUS "
    // and the arrow again.
    WriteTextAttr(tui.screen, row, col, tui.palette.ListColours[ListPlain], std::string(kMarkerWidth, ' '));
  }
}

}  // namespace

void DrawGroupHeading(Screen& screen, int top, int col, bool sharesTop, std::string_view middle) {
  const size_t width = middle.size();
  const std::string topLine = sharesTop ? BoxLine("\xC3", '\xC4', "\xB6", width)   // ├─╢
                                        : BoxLine("\xDA", '\xC4', "\xB7", width);  // ┌─╖
  WriteText(screen, top, col, topLine);
  WriteText(screen, top + 1, col, middle);
  WriteText(screen, top + 2, col, BoxLine("\xD4", '\xCD', "\xBC", width));  // ╘═╝
}

void WriteUpMarker(Tui& tui, int row, int col, bool shown) { WriteMarker(tui, row, col, shown, '\x18'); }

void WriteDownMarker(Tui& tui, int row, int col, bool shown) { WriteMarker(tui, row, col, shown, '\x19'); }

}  // namespace varnelle
