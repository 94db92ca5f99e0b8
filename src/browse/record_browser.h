// The record browser: the selection as a list of titles under the
// headings of its order, with the commands on the current record and the
// report of the whole list.
#ifndef VARNELLE_BROWSE_RECORD_BROWSER_H_
#define VARNELLE_BROWSE_RECORD_BROWSER_H_

#include <string>
#include <string_view>

#include "context/context.h"
#include "search/sort_selection.h"

namespace varnelle {

// Every record of the open catalogue, sorted in order.
void BrowseAll(Context& ctx, SortOrder order);

// The selection in its present order; the header on row 3 reads prefix,
// the count and suffix. Returns on Esc or F10, or once the list is empty.
void BrowseSelection(Context& ctx, SortOrder order, std::string_view prefix, std::string_view suffix);

// "Ce catalogue, "NAME.KAT", contient": the header of every record.
std::string WholeCatalogPrefix(const CatalogEntry& entry);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_RECORD_BROWSER_H_
