// The text that the text searches look for.
#ifndef VARNELLE_SEARCH_SEARCH_TEXT_H_
#define VARNELLE_SEARCH_SEARCH_TEXT_H_

#include <string>

#include "search/selection.h"

namespace varnelle {

// Term 1 without its leading and trailing spaces.
std::string SearchText(const SearchTerms& terms);

}  // namespace varnelle

#endif  // VARNELLE_SEARCH_SEARCH_TEXT_H_
