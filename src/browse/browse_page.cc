/*
 * Lays out one page of the record list, finding out what fits by drawing it. DrawBrowsePage moves
 * the list by the paging key, then hands records from list.top to DrawItem, which picks a heading
 * style by draw.order. The item drawers share BrowseDrawState: they advance nextRow, log each
 * title's row and return false when a title has to wait for the next page. If the current record
 * did not fit, the page is drawn again from a later top. CurrentRow and PaintCurrentBar read the
 * rows logged by the last drawing.
 */
#include "browse/browse_page.h"

#include <string>

#include "browse/list_headings.h"
#include "catalog/record.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kLastCategoryRow = 17;  // a category box needs three rows
constexpr int kPageColumn = 3;
constexpr int kPageWidth = 74;  // columns 3 to 76
constexpr int kTitleColumn = 19;
constexpr int kMarkerColumn = 19;
constexpr int kBarColumn = 17;
constexpr int kBarWidth = 61;
// A longer title would run past the cells that the next page clears.
constexpr size_t kTitleRoom = kPageColumn + kPageWidth - kTitleColumn;
constexpr int kLetterColumn = 8;
constexpr int kReferenceColumn = 4;
constexpr int kCategoryColumn = 4;
constexpr int kPageBack = 13;
constexpr uint8_t kIssueBit = 0x80;

void PlaceTitle(Tui& tui, const RecordSummary& summary, BrowseDrawState& draw, int row) {
  // The room is 3 + 74 - 19 = 58 characters, so a cut title ends at column 76.
  WriteText(tui.screen, row, kTitleColumn, std::string_view(summary.title).substr(0, kTitleRoom));
  // rows[k] belongs to record top + k; CurrentRow depends on titles being placed in list order
  // without gaps.
  draw.rows[draw.itemsOnPage] = row;
  ++draw.itemsOnPage;
  draw.nextRow = row + 1;
}

// Orders 0 and 1: a small box whose middle line is the item's own row.
bool DrawBoxedItem(Tui& tui, const RecordSummary& summary, BrowseDrawState& draw, uint16_t group, int col,
                   const std::string& middle) {
  int row = draw.nextRow;
  if (group != draw.previousGroup) {
    // The title would sit one row below the heading's top line, on the bottom row. Setting nextRow
    // there ends the page loop with this record not placed.
    if (draw.nextRow == kListLastItemRow) {
      draw.nextRow = kListBottomRow;
      return false;
    }
    // A heading that opens the page starts on the marker's row, so it costs no item row. Otherwise
    // it starts at nextRow: after a heading at row 9 with a single title on row 10, the next one
    // starts at row 11, which is also headingBottom, and the two boxes share that line.
    const int top = draw.nextRow == kListFirstItemRow ? kListTopRow : draw.nextRow;
    DrawGroupHeading(tui.screen, top, col, top == draw.headingBottom, middle);
    row = top + 1;
    draw.headingBottom = top + 2;
    draw.previousGroup = group;
  }
  PlaceTitle(tui, summary, draw, row);
  return true;
}

bool DrawTitleItem(Tui& tui, const RecordSummary& summary, BrowseDrawState& draw) {
  const uint16_t group = GroupOf(summary, ByTitle);
  const std::string middle{'\xB3', ' ', static_cast<char>(group), ' ', '\xBA'};  // │ L ║
  return DrawBoxedItem(tui, summary, draw, group, kLetterColumn, middle);
}

std::string ReferenceHeading(uint8_t code) {
  if (code == 0) return "\xB3  Non Ref. \xBA";
  // Code 0x85 has the issue bit set and gives "Trime" with number 5; 0x05 gives the other label
  // with the same number. Each form is 13 characters wide, so the boxes line up. The literal is
  // split after \x82 because the f would otherwise be read as another hex digit.
  std::string middle = (code & kIssueBit) ? "\xB3 Trime " : "\xB3 R\x82" "f.  ";
  middle += IntToStrWidth(code & 0x7F, 3);
  middle += " \xBA";
  return middle;
}

bool DrawReferenceItem(Tui& tui, const RecordSummary& summary, BrowseDrawState& draw) {
  return DrawBoxedItem(tui, summary, draw, summary.referenceCode, kReferenceColumn,
                       ReferenceHeading(summary.referenceCode));
}

// The longest category name fits the box on the page.
std::string CategoryHeading(uint16_t category) {
  if (category == 0) return std::string("Sans catégorie"_cp437);
  return CategoryText(category);
}

bool DrawCategoryItem(Tui& tui, const RecordSummary& summary, BrowseDrawState& draw) {
  if (summary.category != draw.previousGroup) {
    // A box from row 17 fills rows 17 to 19. From row 18 on, nextRow is set to the bottom instead,
    // which closes the page.
    if (draw.nextRow > kLastCategoryRow) {
      draw.nextRow = kListBottomRow;
      return false;
    }
    const std::string text = CategoryHeading(summary.category);
    // The width adds a border and a blank on either side, so the text starts at column 6.
    DrawBox(tui.screen, draw.nextRow, kCategoryColumn, 3, static_cast<int>(text.size()) + 4, KeepAttribute,
            tui.palette.ListColours[ListPlain], FrameRaised);
    WriteText(tui.screen, draw.nextRow + 1, kCategoryColumn + 2, text);
    draw.nextRow += 3;
    draw.previousGroup = summary.category;
  }
  // A heading on the last rows sends its first item to the next page.
  if (draw.nextRow >= kListBottomRow) return false;
  PlaceTitle(tui, summary, draw, draw.nextRow);
  return true;
}

// A drawer that returns false must leave nextRow at kListBottomRow or beyond, or DrawBrowsePage
// would try the same record again without end.
bool DrawItem(Tui& tui, const RecordSummary& summary, BrowseDrawState& draw) {
  switch (draw.order) {
    case ByReference:
      return DrawReferenceItem(tui, summary, draw);
    case ByCategory:
      return DrawCategoryItem(tui, summary, draw);
    default:
      return DrawTitleItem(tui, summary, draw);
  }
}

void ApplyPagingKey(IndexScrollList& list, KeyCode key) {
  switch (key) {
    case keys::Home:
      list.current = list.top = 1;
      break;
    case keys::Up:  // the list asks for it only with a title above the page
      --list.top;
      --list.current;
      break;
    case keys::PgUp: {
      // Keeps the bar's distance from the top: with top 20 and current 23, d is 3, and a new top
      // of 7 makes current 10.
      const int d = list.current - list.top;
      list.current = list.top;
      TopFromIndex(list, kPageBack);
      list.current = static_cast<uint16_t>(list.top + d);
      break;
    }
    case keys::End:
      list.current = list.count;
      TopFromIndex(list, kPageBack);
      break;
    case keys::Down:  // the list asks for it only with a title below the page
      ++list.top;
      ++list.current;
      break;
    case keys::PgDn: {
      // The last title of the old page opens the new one. With top 1, last 10 and current 4, top
      // becomes 10 and current 13. That may lie past the end of the list; DrawBrowsePage pulls it
      // back.
      const int d = list.last - list.top;
      list.current = static_cast<uint16_t>(list.current + d);
      list.top = list.last;
      break;
    }
    default:
      break;
  }
}

}  // namespace

uint16_t GroupOf(const RecordSummary& summary, SortOrder order) {
  switch (order) {
    case ByReference:
      return summary.referenceCode;
    case ByCategory:
      return summary.category;
    default:
      // A title without a character (the form refuses one) files under a blank.
      return summary.title.empty() ? ' ' : UpCase(static_cast<uint8_t>(summary.title[0]));
  }
}

void DrawBrowsePage(Tui& tui, const Selection& selection, IndexScrollList& list, BrowseDrawState& draw,
                    KeyCode key) {
  ApplyPagingKey(list, key);
  const bool paging = key == keys::PgUp || key == keys::PgDn;
  // Headings take a varying number of rows, so only a full drawing shows whether the current
  // record fits.
  for (;;) {
    draw.headingBottom = 0;
    FillRect(tui.screen, kListTopRow, kPageColumn, kListBottomRow - kListTopRow + 1, kPageWidth,
             tui.palette.ListColours[ListPlain], ' ');
    WriteUpMarker(tui, kListTopRow, kMarkerColumn, list.top > 1);
    // The group of the record just above the page, so that a group running over from there does
    // not get its heading again.
    draw.previousGroup = list.top > 1 ? GroupOf(*selection.Entry(list.top - 1), draw.order) : kNoGroup;
    list.last = list.top;
    draw.itemsOnPage = 0;
    draw.nextRow = kListFirstItemRow;
    do {
      if (DrawItem(tui, *selection.Entry(list.last), draw)) {
        if (list.last == list.count) {
          WriteDownMarker(tui, kListBottomRow, kMarkerColumn, false);
          if (list.current > list.last) list.current = list.last;
          return;
        }
        ++list.last;
      }
    } while (draw.nextRow < kListBottomRow);
    // The loop stops with last on the first record not placed: after records 1 to 10 it is 11, and
    // steps back to 10.
    --list.last;
    if (list.last >= list.current) break;
    // After PgUp or PgDn the new top stands and the bar moves up to the last title; after other
    // keys the top moves on until the current record shows.
    if (paging) {
      list.current = list.last;
      break;
    }
    ++list.top;
  }
  WriteDownMarker(tui, kListBottomRow, kMarkerColumn, true);
}

int CurrentRow(const IndexScrollList& list, const BrowseDrawState& draw) {
  // With top 5 and current 7 this reads rows[2], so current must lie between top and last.
  return draw.rows[static_cast<size_t>(list.current - list.top)];
}

void PaintCurrentBar(Tui& tui, const IndexScrollList& list, const BrowseDrawState& draw, uint8_t attr) {
  FillAttr(tui.screen, CurrentRow(list, draw), kBarColumn, 1, kBarWidth, attr);
}

}  // namespace varnelle
