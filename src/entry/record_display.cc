/*
 * Walks the record layout to put texts and card boxes in their places, each with its colour, then
 * adds the category as characters only.
 */
#include "entry/record_display.h"

#include "entry/record_layout.h"
#include "text/strings.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kCategoryField = 5;

}  // namespace

void ShowCategory(Tui& tui, uint16_t category) {
  const LayoutField& f = LayoutOf(kCategoryField);
  WriteText(tui.screen, f.row, f.column, PadRight(CategoryText(category), f.width));
}

void ShowRecord(Tui& tui, const CatalogRecord& record) {
  const auto& colours = tui.palette.MainColours;
  for (int field = 1; field <= kRecordFieldCount; ++field) {
    const LayoutField& f = LayoutOf(field);
    switch (f.kind) {
      case FieldKind::FieldText:
        // PadRight clears what a longer old value left but cuts nothing, so boxes must follow the
        // text that may run over them.
        WriteTextAttr(tui.screen, f.row, f.column, colours[ColourField], PadRight(RecordText(record, f.element), f.width));
        break;
      case FieldKind::FieldToggle: {
        const bool on = CardFlag(record, f.element);
        FillAttr(tui.screen, f.row, f.column, 1, 1, on ? colours[ColourToggleOn] : colours[ColourToggleOff]);
        WriteText(tui.screen, f.row, f.column, ToggleMarks[on ? 1 : 0]);
        break;
      }
      // The category is written after the loop, with its attributes left alone.
      default:
        break;
    }
  }
  ShowCategory(tui, record.category);
}

}  // namespace varnelle
