// The entry form: a record edited field by field on the record screen.
#ifndef VARNELLE_ENTRY_RECORD_FORM_H_
#define VARNELLE_ENTRY_RECORD_FORM_H_

#include "catalog/record.h"
#include "context/context.h"

namespace varnelle {

// Runs the form on the record (changed in place) until the user leaves it.
// *recordModified is true on return only when a changed record was
// checked and confirmed with F4; after Esc the record is as it came in.
void RunRecordForm(Context& ctx, CatalogRecord& record, bool* recordModified);

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_RECORD_FORM_H_
