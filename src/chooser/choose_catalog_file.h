// The catalogue file chooser: lists the catalogues of a directory with
// their descriptions, lets the user change the directory, and hands back
// the one picked. Opening and merging both start from it.
#ifndef VARNELLE_CHOOSER_CHOOSE_CATALOG_FILE_H_
#define VARNELLE_CHOOSER_CHOOSE_CATALOG_FILE_H_

#include <string_view>

#include "catalog/catalog.h"
#include "context/context.h"

namespace varnelle {

// Starts in entry's directory (the current one when it is empty); title is
// the word naming what the choice is for ("OUVERTURE", "FUSION"). True
// when a file was picked: entry then names it, with its description and
// the extension ".KAT". After Esc, false and entry is unchanged.
bool ChooseCatalogFile(Context& ctx, CatalogEntry* entry, std::string_view title);

}  // namespace varnelle

#endif  // VARNELLE_CHOOSER_CHOOSE_CATALOG_FILE_H_
