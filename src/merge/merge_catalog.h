// Merging another catalogue into the open one: every record of the source
// is decoded and saved as a new record, its keywords indexed, exactly as if
// it had been typed in. A source whose header is not a catalogue's is refused
// as a damaged one. The source is only read, and always closed; the open
// catalogue stays open whatever happens.
#ifndef VARNELLE_MERGE_MERGE_CATALOG_H_
#define VARNELLE_MERGE_MERGE_CATALOG_H_

#include "catalog/catalog.h"
#include "context/context.h"

namespace varnelle {

// Merges the file named by source (directory + name + extension) into the
// open catalogue and ends with one closing message; the open catalogue
// itself is refused.
void MergeCatalogFile(Context& ctx, const CatalogEntry& source);

}  // namespace varnelle

#endif  // VARNELLE_MERGE_MERGE_CATALOG_H_
