// Storing what the entry form gives: new records one after another (the
// main menu's command N), or a changed record in place of its old version.
#ifndef VARNELLE_ENTRY_RECORD_ENTRY_H_
#define VARNELLE_ENTRY_RECORD_ENTRY_H_

#include <cstdint>

#include "catalog/record.h"
#include "context/after_command.h"
#include "context/context.h"

namespace varnelle {

enum EntryMode : int {
  EntryNew = 0,     // a record to add
  EntryChange = 1,  // the record stored in the given slot, to replace
};

// Runs the form on the record and stores it when the user confirms; the
// form comes back after a failed save, with what was typed. Gives the slot
// where the record now is, 0 when nothing was stored, or -1 when a changed
// record's old version was removed and neither version could be stored.
// When only the old version could be stored again, record holds it.
int16_t EditAndSaveRecord(Context& ctx, int mode, int slot, CatalogRecord& record, bool* recordModified);

// Main-menu command N: blank records one after another until the user
// leaves one without storing it.
AfterCommand EnterNewRecords(Context& ctx);

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_RECORD_ENTRY_H_
