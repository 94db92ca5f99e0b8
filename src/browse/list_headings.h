// What the record list and the keyword picker draw around their items:
// the small boxed headings of a group and the PLUS markers above and below
// a page.
#ifndef VARNELLE_BROWSE_LIST_HEADINGS_H_
#define VARNELLE_BROWSE_LIST_HEADINGS_H_

#include <string_view>

#include "tui/tui.h"

namespace varnelle {

// Both lists use rows 5 to 20: the up-marker's row (where a first heading
// starts), fourteen rows of items, the down-marker's row.
inline constexpr int kListTopRow = 5;
inline constexpr int kListFirstItemRow = 6;
inline constexpr int kListLastItemRow = 19;
inline constexpr int kListBottomRow = 20;

// A heading box at column col from row top: its top line ("├...╢" when
// that row is the bottom line of the heading above), the middle text on the
// next row, the bottom line ("╘═...╝") on the row after. Characters only.
// The box is as wide as middle.
void DrawGroupHeading(Screen& screen, int top, int col, bool sharesTop, std::string_view middle);

// The up-marker (↑ PLUS ↑) or the down-marker (↓ PLUS ↓) at (row, col) in
// ListColours[2] when shown, else 8 spaces in ListColours[0].
void WriteUpMarker(Tui& tui, int row, int col, bool shown);
void WriteDownMarker(Tui& tui, int row, int col, bool shown);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_LIST_HEADINGS_H_
