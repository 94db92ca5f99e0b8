/*
 * Takes the search text from the first term; with termCount 0 the result is empty.
 */
#include "search/search_text.h"

#include "text/strings.h"

namespace varnelle {

std::string SearchText(const SearchTerms& terms) {
  std::string text = terms.termCount > 0 ? terms.Term(1) : std::string();
  TrimRight(&text, ' ');
  TrimLeft(&text, ' ');
  return text;
}

}  // namespace varnelle
