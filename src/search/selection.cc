/*
 * Fills a selection in block order and looks summaries up by address, not by content: two records
 * with equal fields remain distinct, and 0 can mean none because slots and positions start at 1.
 */
#include "search/selection.h"

namespace varnelle {

void SelectAll(const Catalog& catalog, Selection* selection) {
  selection->kind = KindAll;
  // Emptied first, since Append writes after count.
  selection->count = 0;
  for (int i = 1; i <= catalog.blockCount; ++i) {
    const RecordSlot& slot = catalog.Slot(i);
    if (slot.state == SlotRecord) selection->Append(slot.summary);
  }
}

int FindSlotOfSummary(const Catalog& catalog, const RecordSummary* summary) {
  for (int i = 1; i <= catalog.blockCount; ++i) {
    const RecordSlot& slot = catalog.Slot(i);
    if (slot.state == SlotRecord && slot.summary == summary) return i;
  }
  return 0;
}

int PositionInSelection(const Selection& selection, const RecordSummary* summary) {
  for (int p = 1; p <= selection.count; ++p) {
    if (selection.Entry(p) == summary) return p;
  }
  return 0;
}

}  // namespace varnelle
