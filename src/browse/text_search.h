// The three text searches: the text asked for beside the view menu, the
// search with its progress bar, and the browsing of what it found.
#ifndef VARNELLE_BROWSE_TEXT_SEARCH_H_
#define VARNELLE_BROWSE_TEXT_SEARCH_H_

#include <string>
#include <string_view>

#include "context/context.h"
#include "search/selection.h"

namespace varnelle {

// row: the view menu's row of the command (11, 13 or 19); kind: KindTitles,
// KindAuthors or KindAllFields. Esc or an empty text searches nothing.
void TextSearch(Context& ctx, int row, SelectionKind kind);

// The browser's header after the count: what was looked for, and where.
std::string TextSearchSuffix(std::string_view text, SelectionKind kind, int found);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_TEXT_SEARCH_H_
