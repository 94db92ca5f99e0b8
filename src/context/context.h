// What every screen works with: one object, made by the program, that
// reaches the screen, the open catalogue and the host.
#ifndef VARNELLE_CONTEXT_CONTEXT_H_
#define VARNELLE_CONTEXT_CONTEXT_H_

#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/store.h"
#include "catalog/store_ui.h"
#include "context/screen_memory.h"
#include "context/view_memory.h"
#include "platform/dos_files.h"
#include "platform/printer.h"
#include "tui/line_editor.h"
#include "tui/tui.h"

namespace varnelle {

struct Context {
  Tui& tui;                 // screen, keyboard, screen library, palette, box/progress state
  EditorState& editor;      // the line editor's shared insert/overwrite state
  Catalog& catalog;         // the one open catalogue (entry, block table, summaries)
  CatalogStore& store;      // storage on it
  KeywordIndex& keywords;
  DosFiles& dos;            // for a second file (merge source, report file, chooser scan)
  PrinterFactory& printer;  // "PRN"
  StoreUi storeUi;          // the store's dialogs (retry prompt, progress box, messages)
  ScreenMemory remembered{};  // kept from one command to the next
  ViewMemory view{};          // the selection the browser shows, the last search's terms
};

}  // namespace varnelle

#endif  // VARNELLE_CONTEXT_CONTEXT_H_
