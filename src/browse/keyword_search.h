// The keyword search: keywords picked from the index into a panel of up to
// 14 terms, then the records holding any of them, in the browser.
#ifndef VARNELLE_BROWSE_KEYWORD_SEARCH_H_
#define VARNELLE_BROWSE_KEYWORD_SEARCH_H_

#include <string_view>

#include "context/context.h"

namespace varnelle {

// The keyword search screen until Esc (or F4 with no term); each search
// is browsed and the screen comes back with the same terms.
void KeywordSearch(Context& ctx);

// The picker's choice: a keyword already among the terms is dropped, any
// other is added (the 15th is refused); *done when the panel is full.
void ChooseTerm(Context& ctx, std::string_view keyword, bool* done);

// The chosen terms at rows 6 to 19, column 7, the free places blank.
void DrawTermsPanel(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_KEYWORD_SEARCH_H_
