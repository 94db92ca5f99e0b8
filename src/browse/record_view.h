// The full-record view of the browser: the current record on the record
// screen with the "PSALEIRD" bar under it, paging through the selection.
#ifndef VARNELLE_BROWSE_RECORD_VIEW_H_
#define VARNELLE_BROWSE_RECORD_VIEW_H_

#include "browse/browse_session.h"

namespace varnelle {

// Runs until F2, Esc or F10, or until the selection is empty; the list then
// shows the last record viewed on the row the view was opened from.
void RecordView(BrowseSession& s);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_RECORD_VIEW_H_
