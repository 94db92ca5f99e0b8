/*
 * Shows a page of the files and moves a highlight through it by keys. topIndex, currentIndex and
 * bottomIndex count entries from 1, so a lookup in files subtracts 1, and currentIndex - topIndex
 * has to stay equal to currentRow - kFirstListRow. A key moves the highlight within the page,
 * scrolls by one line and draws the entry uncovered, or sets a new topIndex and redraws.
 * DrawChooserList works out bottomIndex, which Reset leaves at 0, so it has to run before
 * RunChooserListKeys.
 */
#include "chooser/chooser_list.h"

#include <algorithm>
#include <string>

#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kMarkerColumn = 4;
constexpr int kTopMarkerRow = kFirstListRow - 1;
constexpr int kBottomMarkerRow = kFirstListRow + kListRows;
constexpr int kNameColumn = 5;
constexpr int kExtensionColumn = 13;
constexpr int kDescriptionColumn = 20;
// The two blocks of a list row: name, then description.
constexpr int kNameBlockColumn = 4;
constexpr int kNameBlockWidth = 14;
constexpr int kDescriptionBlockColumn = 19;
constexpr int kDescriptionBlockWidth = 58;

constexpr std::string_view kTopLine = "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
constexpr std::string_view kMoreAbove = "\xB4\x18 PLUS \x18\xC3";
constexpr std::string_view kBottomLine = "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC";
constexpr std::string_view kMoreBelow = "\xDC\x19 PLUS \x19\xDC";

void TopMarker(Tui& tui, const ChooserList& list) {
  WriteText(tui.screen, kTopMarkerRow, kMarkerColumn, list.topIndex == 1 ? kTopLine : kMoreAbove);
}

void BottomMarker(Tui& tui, bool moreBelow) {
  WriteText(tui.screen, kBottomMarkerRow, kMarkerColumn, moreBelow ? kMoreBelow : kBottomLine);
}

void DrawEntry(Tui& tui, const ListedCatalog& entry, int row) {
  WriteText(tui.screen, row, kNameColumn, entry.name);
  WriteText(tui.screen, row, kExtensionColumn, ".KAT");
  WriteText(tui.screen, row, kDescriptionColumn, entry.description);
}

void PaintRow(Tui& tui, int row, uint8_t attr) {
  FillAttr(tui.screen, row, kNameBlockColumn, 1, kNameBlockWidth, attr);
  FillAttr(tui.screen, row, kDescriptionBlockColumn, 1, kDescriptionBlockWidth, attr);
}

// One line of both blocks, up (direction 0) or down (1).
void ScrollList(Tui& tui, const ChooserList& list, int direction) {
  const uint8_t attr = tui.palette.ChooserColours[ChooserLine];
  int height = list.lastRow() - kFirstListRow + 1;
  // The blocks cover columns 4 to 17 and 19 to 76. Scrolling them separately leaves column 18
  // between them alone.
  tui.keyboard.ScrollWindow(kFirstListRow, kNameBlockColumn, height, kNameBlockWidth, 1, direction, attr);
  tui.keyboard.ScrollWindow(kFirstListRow, kDescriptionBlockColumn, height, kDescriptionBlockWidth, 1,
                            direction, attr);
}

// Shows the last five entries with the last one highlighted.
void ShowLastPage(ChooserList& list) {
  // Twelve entries on five rows give 12 - 4 = 8, so 8 to 12 are shown; max keeps a list shorter
  // than a page at 1.
  list.topIndex = std::max(1, list.fileCount() - (kListRows - 1));
  list.currentIndex = list.fileCount();
  list.currentRow = list.lastRow();
}

// Up on the first row of a page that is not the first: one line back.
void ScrollBack(Tui& tui, ChooserList& list) {
  ScrollList(tui, list, 1);
  --list.topIndex;
  --list.currentIndex;
  // currentRow stays on the first row, where the entry before the old top is now drawn.
  list.bottomIndex = list.topIndex + (list.lastRow() - kFirstListRow);
  DrawEntry(tui, list.files[list.topIndex - 1], kFirstListRow);
  TopMarker(tui, list);
  BottomMarker(tui, list.bottomIndex < list.fileCount());
}

// Down on the last row while entries remain below: one line on.
void ScrollOn(Tui& tui, ChooserList& list) {
  ScrollList(tui, list, 0);
  ++list.topIndex;
  ++list.currentIndex;
  // The highlight is on the last row here, so the current entry is also the bottom one.
  list.bottomIndex = list.currentIndex;
  DrawEntry(tui, list.files[list.currentIndex - 1], list.currentRow);
  TopMarker(tui, list);
  BottomMarker(tui, list.bottomIndex < list.fileCount());
}

}  // namespace

int ChooserList::lastRow() const {
  // With no files this is the row above the first, so a loop over the list's rows does not run.
  return kFirstListRow - 1 + std::min(fileCount(), kListRows);
}

void ChooserList::Reset() {
  topIndex = 1;
  currentIndex = 1;
  currentRow = kFirstListRow;
  bottomIndex = 0;
}

void DrawChooserList(Tui& tui, ChooserList& list) {
  TopMarker(tui, list);
  // Blanks all rows, not just those about to be filled: a shorter list, or a message Scan wrote
  // here, would otherwise leave text behind.
  FillRect(tui.screen, kFirstListRow, kNameBlockColumn, kListRows, kNameBlockWidth, KeepAttribute, ' ');
  FillRect(tui.screen, kFirstListRow, kDescriptionBlockColumn, kListRows, kDescriptionBlockWidth, KeepAttribute,
           ' ');
  list.bottomIndex = list.topIndex - 1;
  for (int row = kFirstListRow; row <= list.lastRow() && list.bottomIndex < list.fileCount(); ++row) {
    ++list.bottomIndex;
    DrawEntry(tui, list.files[list.bottomIndex - 1], row);
  }
  BottomMarker(tui, list.bottomIndex < list.fileCount());
}

KeyCode RunChooserListKeys(Tui& tui, ChooserList& list) {
  const Palette& palette = tui.palette;
  for (;;) {
    PaintRow(tui, list.currentRow, palette.ChooserColours[ChooserHighlight]);
    tui.keyboard.SetCursor(list.currentRow, kNameColumn);
    const KeyCode key = tui.keyboard.ReadKey();
    // The highlight comes off before the key is handled, so a scroll does not carry it along and
    // none stays when the focus leaves the list.
    PaintRow(tui, list.currentRow, palette.ChooserColours[ChooserLine]);
    const int rowOffset = list.currentRow - kFirstListRow;
    switch (key) {
      case keys::Esc:
      case keys::F1:
      case keys::Enter:
      case keys::Tab:
      case keys::ShiftTab:
        return key;
      case keys::Home:
        // Home works in two steps: first to the top of the page, then, pressed again there, to the
        // first entry.
        if (list.currentRow == kFirstListRow) {
          list.Reset();
          DrawChooserList(tui, list);
        } else {
          list.currentIndex = list.topIndex;
          list.currentRow = kFirstListRow;
        }
        break;
      case keys::End:
        // The same two steps downwards: the last row of the page, then the last page, and nothing
        // once the last entry is reached.
        if (list.currentIndex == list.bottomIndex) {
          if (list.currentIndex == list.fileCount()) break;
          ShowLastPage(list);
          DrawChooserList(tui, list);
        } else {
          list.currentIndex = list.bottomIndex;
          list.currentRow = list.lastRow();
        }
        break;
      case keys::Up:
        if (list.currentRow != kFirstListRow) {
          --list.currentRow;
          --list.currentIndex;
        } else if (list.topIndex == 1) {
          // Nothing lies above the first entry, so the key goes to the caller, which moves to the
          // directory field.
          return key;
        } else {
          ScrollBack(tui, list);
        }
        break;
      case keys::Down:
        if (list.currentRow != list.lastRow()) {
          ++list.currentRow;
          ++list.currentIndex;
        } else if (list.bottomIndex < list.fileCount()) {
          ScrollOn(tui, list);
        }
        break;
      case keys::PgUp:
        // Less than a page lies above, so the list goes to its start and the highlight keeps its
        // row: from topIndex 3 on the last row, rowOffset 4 gives entry 5.
        if (list.topIndex < kListRows + 1) {
          list.topIndex = 1;
          list.currentIndex = rowOffset + 1;
        } else {
          list.topIndex -= kListRows;
          list.currentIndex -= kListRows;
        }
        DrawChooserList(tui, list);
        break;
      case keys::PgDn:
        // A full page has to follow. Of 12 entries with 5 at the bottom, 7 remain and topIndex
        // goes from 1 to 6; with 10 at the bottom, only 2 remain and the last page is shown.
        if (list.fileCount() - list.bottomIndex >= kListRows) {
          list.topIndex += kListRows;
          list.currentIndex += kListRows;
        } else if (list.fileCount() > kListRows) {
          ShowLastPage(list);
        }
        DrawChooserList(tui, list);
        break;
      default:
        break;
    }
  }
}

}  // namespace varnelle
