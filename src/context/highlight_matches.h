// Marking the matches of the last search on the record screen.
#ifndef VARNELLE_CONTEXT_HIGHLIGHT_MATCHES_H_
#define VARNELLE_CONTEXT_HIGHLIGHT_MATCHES_H_

#include "catalog/record.h"
#include "search/selection.h"
#include "tui/tui.h"

namespace varnelle {

// Paints each match of the selection's search (MatchPlaces) on the record
// just shown, in MainColours[7]; nothing for a selection of every record.
void HighlightMatches(Tui& tui, SelectionKind kind, const SearchTerms& terms, const CatalogRecord& record);

}  // namespace varnelle

#endif  // VARNELLE_CONTEXT_HIGHLIGHT_MATCHES_H_
