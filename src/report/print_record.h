// Printing the record on the screen, in the full layout, after the user
// confirms with I.
#ifndef VARNELLE_REPORT_PRINT_RECORD_H_
#define VARNELLE_REPORT_PRINT_RECORD_H_

#include "catalog/record.h"
#include "context/context.h"

namespace varnelle {

// Asks on rows 23 to 25 with the cursor hidden; on I prints the record and
// its three empty lines, without header or form feed. A printer fault
// shows nothing and leaves nothing pending.
void PrintOneRecord(Context& ctx, const CatalogRecord& record);

}  // namespace varnelle

#endif  // VARNELLE_REPORT_PRINT_RECORD_H_
