/*
 * Recolours the cells of each match that MatchPlaces finds in the record, one row high and as wide
 * as the match, leaving the characters alone.
 */
#include "context/highlight_matches.h"

#include "search/match_places.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {

void HighlightMatches(Tui& tui, SelectionKind kind, const SearchTerms& terms, const CatalogRecord& record) {
  const uint8_t attr = tui.palette.MainColours[ColourMatch];
  for (const MatchPlace& place : MatchPlaces(kind, terms, record)) {
    FillAttr(tui.screen, place.row, place.column, 1, place.width, attr);
  }
}

}  // namespace varnelle
