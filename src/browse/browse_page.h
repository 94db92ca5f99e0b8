// A page of the record list: the titles of the selection from the list's
// top, under the headings of the order (initial letters, magazine issues,
// categories), with the PLUS markers above and below.
#ifndef VARNELLE_BROWSE_BROWSE_PAGE_H_
#define VARNELLE_BROWSE_BROWSE_PAGE_H_

#include <array>
#include <cstdint>

#include "search/selection.h"
#include "search/sort_selection.h"
#include "tui/scroll_list.h"
#include "tui/tui.h"

namespace varnelle {

inline constexpr int kBrowsePageItems = 14;
inline constexpr uint16_t kNoGroup = 0xFFFF;

struct BrowseDrawState {
  std::array<int, kBrowsePageItems> rows{};  // screen row of each item shown, from top
  int headingBottom = 0;  // bottom line of the last heading drawn, 0 for none
  int itemsOnPage = 0;
  int nextRow = 6;
  SortOrder order = ByTitle;
  uint16_t previousGroup = kNoGroup;
};

// What the headings of the order group by: the title's initial (a-z as
// A-Z), the reference code, or the category.
uint16_t GroupOf(const RecordSummary& summary, SortOrder order);

// The redraw of the record list: applies the paging key, then draws the
// page from top, moving top on until the current item is on it. The
// selection is never empty: the browser refuses an empty one and ends when
// its last record goes.
void DrawBrowsePage(Tui& tui, const Selection& selection, IndexScrollList& list, BrowseDrawState& draw,
                    KeyCode key);

// The row of the current item on the page. The page is drawn again after
// every change of its top or of the current item that leaves the page.
int CurrentRow(const IndexScrollList& list, const BrowseDrawState& draw);

// Paints the current item's bar, columns 17 to 77.
void PaintCurrentBar(Tui& tui, const IndexScrollList& list, const BrowseDrawState& draw, uint8_t attr);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_BROWSE_PAGE_H_
