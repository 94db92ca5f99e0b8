// The checks and the confirmation question of F4 in the entry form.
#ifndef VARNELLE_ENTRY_VALIDATE_RECORD_H_
#define VARNELLE_ENTRY_VALIDATE_RECORD_H_

#include "catalog/record.h"
#include "context/context.h"

namespace varnelle {

// True when the record has a title and a valid keyword list (left in its
// canonical form) and the user confirms it. After a failed check the
// message is shown and *currentField names the field to correct.
bool ValidateRecord(Context& ctx, CatalogRecord& record, int* currentField);

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_VALIDATE_RECORD_H_
