// The searches that read every record from the file: text in the authors,
// and text in any text field. A record that cannot be read is left out
// without a word (the store has already offered its retries).
#ifndef VARNELLE_SEARCH_RECORD_SEARCHES_H_
#define VARNELLE_SEARCH_RECORD_SEARCHES_H_

#include "catalog/store.h"
#include "catalog/store_ui.h"
#include "search/selection.h"

namespace varnelle {

// Records whose authors hold term 1. False when the user cancelled through
// the progress bar (already open); the entries found until then stay.
bool SearchAuthors(CatalogStore& store, const SearchTerms& terms, ProgressSink& progress,
                   Selection* selection);

// Records that hold term 1 in any of the twelve text fields, tested in the
// record screen's order up to the first match.
bool SearchAllFields(CatalogStore& store, const SearchTerms& terms, ProgressSink& progress,
                     Selection* selection);

}  // namespace varnelle

#endif  // VARNELLE_SEARCH_RECORD_SEARCHES_H_
