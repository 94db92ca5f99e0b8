// What the tests of screens run on: the interaction rig of tui_rig.h plus
// everything a Context reaches (an in-memory catalogue store with the
// store's screen dialogs, the keyword index, a capturing printer), wired
// as the program wires them. The store's file calls pass through fault
// injection, which does nothing until a test arms it.
#ifndef VARNELLE_TESTS_SUPPORT_CONTEXT_RIG_H_
#define VARNELLE_TESTS_SUPPORT_CONTEXT_RIG_H_

#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/store.h"
#include "context/context.h"
#include "context/store_screens.h"
#include "platform/fault_injecting_dos_files.h"
#include "platform/heap.h"
#include "support/capturing_printer.h"
#include "support/tui_rig.h"
#include "tui/line_editor.h"

namespace varnelle {

struct ContextRig : TuiRig {
  explicit ContextRig(bool colours = true) : TuiRig(colours) {}

  FaultInjectingDosFiles faults{dos};
  Heap heap;
  EditorState editor;
  Catalog catalog;
  KeywordIndex keywords{heap};
  StoreScreens storeScreens{tui};
  CatalogStore store{catalog, keywords, faults, heap, storeScreens.ui()};
  PrintedJobs printed;
  CapturingPrinter printer{printed};
  Context ctx{tui, editor, catalog, store, keywords, faults, printer, storeScreens.ui()};
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_CONTEXT_RIG_H_
