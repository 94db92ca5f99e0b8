// What the browser does to the current record, from the list or from the
// full-record view: find and read it, show it with its matches marked,
// delete it, change it.
#ifndef VARNELLE_BROWSE_RECORD_COMMANDS_H_
#define VARNELLE_BROWSE_RECORD_COMMANDS_H_

#include "browse/browse_session.h"
#include "catalog/record.h"
#include "context/context.h"

namespace varnelle {

// The record of a summary and its slot; false, after saying so, when it
// is not in the table or cannot be read.
bool LocateAndLoad(Context& ctx, const RecordSummary* summary, int* slot, CatalogRecord* record);

// The record on the record screen (drawn first when withScreen), with the
// matches of the search that built the selection.
void DisplayCurrent(Context& ctx, const CatalogRecord& record, bool withScreen);

// Drops the current position from the selection and from the list; the
// list is to be drawn again.
void RemoveCurrent(BrowseSession& s);

// Asks at the foot of the screen, then deletes the record in slot from the
// catalogue, the selection and the keyword index.
void DeleteCurrent(BrowseSession& s, int slot);

// The entry form on the record in *slot; a stored change is sorted into
// place and *slot follows it to its new block. False when the change lost
// the record.
bool ModifyCurrent(BrowseSession& s, int* slot, CatalogRecord& record);

// F4, F5, and F8 or Del from the list: the record is read and shown first; after a
// change or a deletion it keeps its row on the list.
void RunOnCurrent(BrowseSession& s, KeyCode key);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_RECORD_COMMANDS_H_
