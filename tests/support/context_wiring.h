// Everything a Context reaches (an in-memory catalogue with its store and
// the store's screen dialogs, the keyword index, a capturing printer) over
// the interaction layer and the file calls given, wired as the program
// wires them. The rigs of screen tests take it as a base.
#ifndef VARNELLE_TESTS_SUPPORT_CONTEXT_WIRING_H_
#define VARNELLE_TESTS_SUPPORT_CONTEXT_WIRING_H_

#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/store.h"
#include "context/context.h"
#include "context/store_screens.h"
#include "platform/dos_files.h"
#include "platform/heap.h"
#include "support/capturing_printer.h"
#include "tui/line_editor.h"
#include "tui/tui.h"

namespace varnelle {

struct ContextWiring {
  ContextWiring(Tui& tui, DosFiles& files)
      : storeScreens{tui},
        store{catalog, keywords, files, heap, storeScreens.ui()},
        ctx{tui, editor, catalog, store, keywords, files, printer, storeScreens.ui()} {}
  ContextWiring(const ContextWiring&) = delete;
  ContextWiring& operator=(const ContextWiring&) = delete;

  Heap heap;
  EditorState editor;
  Catalog catalog;
  KeywordIndex keywords{heap};
  StoreScreens storeScreens;
  CatalogStore store;
  PrintedJobs printed;
  CapturingPrinter printer{printed};
  Context ctx;
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_CONTEXT_WIRING_H_
