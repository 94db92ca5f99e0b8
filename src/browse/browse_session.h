// One run of the record browser over the selection: the list's position,
// its drawing state and the order, shared by the list, the full-record
// view and the commands on the current record.
#ifndef VARNELLE_BROWSE_BROWSE_SESSION_H_
#define VARNELLE_BROWSE_BROWSE_SESSION_H_

#include "browse/browse_page.h"
#include "context/context.h"
#include "search/sort_selection.h"
#include "tui/scroll_list.h"

namespace varnelle {

struct BrowseSession {
  explicit BrowseSession(Context& context) : ctx(context) {}

  Context& ctx;
  IndexScrollList list;
  BrowseDrawState draw;

  Selection& selection() { return ctx.view.selection; }
  RecordSummary* CurrentSummary() { return selection().Entry(list.current); }
};

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_BROWSE_SESSION_H_
