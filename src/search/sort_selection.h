// Putting a selection in one of the browser's three orders. Only the
// summaries are read; only the references move.
#ifndef VARNELLE_SEARCH_SORT_SELECTION_H_
#define VARNELLE_SEARCH_SORT_SELECTION_H_

#include <cstdint>

#include "catalog/catalog.h"
#include "catalog/store_ui.h"
#include "search/selection.h"

namespace varnelle {

enum SortOrder : uint8_t {
  ByTitle = 0,      // title ascending, then reference code descending
  ByReference = 1,  // reference code descending, then title
  ByCategory = 2,   // category ascending with "none" last, then title
};

// True when a must come after b in the order.
bool SortsAfter(const RecordSummary& a, const RecordSummary& b, SortOrder order);

// Sorts entries 1 to count in place. A Shell sort, not stable: records
// equal in both keys end where its steps put them. The notice "Tri de N
// fiches." stays up meanwhile, whatever the count.
void SortSelection(Selection* selection, SortOrder order, MessageSink& notices);

}  // namespace varnelle

#endif  // VARNELLE_SEARCH_SORT_SELECTION_H_
