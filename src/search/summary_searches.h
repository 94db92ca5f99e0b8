// The two searches that the summaries answer without reading the file:
// text in the titles, and chosen keywords. Each rebuilds the selection and
// steps the caller's progress bar (already open) once per record slot.
#ifndef VARNELLE_SEARCH_SUMMARY_SEARCHES_H_
#define VARNELLE_SEARCH_SUMMARY_SEARCHES_H_

#include "catalog/catalog.h"
#include "catalog/store_ui.h"
#include "search/selection.h"

namespace varnelle {

// Records whose title holds term 1 (A-Z case ignored). False when the user
// cancelled; the entries found until then stay.
bool SearchTitles(const Catalog& catalog, const SearchTerms& terms, ProgressSink& progress,
                  Selection* selection);

// Records whose keyword list holds one of terms 1 to termCount as a whole
// item; each record once.
bool SearchKeywords(const Catalog& catalog, const SearchTerms& terms, ProgressSink& progress,
                    Selection* selection);

}  // namespace varnelle

#endif  // VARNELLE_SEARCH_SUMMARY_SEARCHES_H_
