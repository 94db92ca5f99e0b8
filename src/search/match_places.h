// Where the matches of the last search stand on the record screen, so that
// the browser can mark them on the record it shows.
#ifndef VARNELLE_SEARCH_MATCH_PLACES_H_
#define VARNELLE_SEARCH_MATCH_PLACES_H_

#include <vector>

#include "catalog/record.h"
#include "search/selection.h"

namespace varnelle {

struct MatchPlace {
  int row;  // screen cell of the first character, 1-based
  int column;
  int width;

  bool operator==(const MatchPlace&) const = default;
};

// Text searches (kinds 1, 2 and 4): every occurrence of term 1, left to
// right without overlap, in the fields the kind searched. Keyword search:
// the first whole-item occurrence of each term in the keyword list. None
// for every record.
std::vector<MatchPlace> MatchPlaces(SelectionKind kind, const SearchTerms& terms,
                                    const CatalogRecord& record);

}  // namespace varnelle

#endif  // VARNELLE_SEARCH_MATCH_PLACES_H_
