// What the view command keeps for the whole run: the selection that the
// browser shows and reports print, and the terms of the last search.
#ifndef VARNELLE_CONTEXT_VIEW_MEMORY_H_
#define VARNELLE_CONTEXT_VIEW_MEMORY_H_

#include "search/selection.h"

namespace varnelle {

struct ViewMemory {
  Selection selection;
  SearchTerms terms;
};

}  // namespace varnelle

#endif  // VARNELLE_CONTEXT_VIEW_MEMORY_H_
