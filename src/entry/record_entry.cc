#include "entry/record_entry.h"

#include "entry/record_display.h"
#include "entry/record_form.h"
#include "text/cp437.h"
#include "tui/library_entries.h"
#include "tui/message_box.h"
#include "tui/palette.h"

namespace varnelle {

int16_t EditAndSaveRecord(Context& ctx, int mode, int slot, CatalogRecord& record, bool* recordModified) {
  const CatalogRecord old = record;
  int result = 0;
  bool stored = false;
  bool oldRemoved = false;
  do {
    RunRecordForm(ctx, record, recordModified);
    if (!*recordModified) break;
    if (mode == EntryChange) {
      int at = slot;
      const uint16_t recordsBefore = ctx.catalog.recordCount;
      const bool removedOk = ctx.store.DeleteRecord(&at) == StoreOk;
      // A removal that failed before the file changed keeps the record, and
      // the next F4 tries it again. One that failed after the freed block
      // was written (its sync or wiping) has removed the record from the
      // file and the table alike: the new version is then only saved, as
      // trying again would remove another record.
      if (removedOk || ctx.catalog.recordCount < recordsBefore) {
        mode = EntryNew;
        oldRemoved = true;
      }
      if (!removedOk) {
        ShowMessageBox(ctx.tui, "Une erreur s'est produite pendant l'écriture du fichier."_cp437,
                       "La fiche n'a pu être sauvegardée sur disque.          "_cp437, BoxAcknowledge,
                       ctx.tui.palette.MainColours[ColourMessageBox]);
        continue;
      }
    }
    const StoreStatus status = ctx.store.SaveRecord(record, &result);
    if (status == StoreOk) {
      stored = true;
      ctx.keywords.UpdateKeywordIndex(old.keywords, record.keywords);
    } else {
      result = StatusCode(status);
      ctx.store.ShowStoreError(status);
    }
  } while (!stored);
  if (result > 0) return static_cast<int16_t>(result);
  if (!oldRemoved) return 0;
  int again = 0;
  if (ctx.store.SaveRecord(old, &again) == StoreOk) {
    // The caller shows and prints what the file now holds.
    record = old;
    ShowRecord(ctx.tui, record);
    return static_cast<int16_t>(again);
  }
  // The old version is gone from the file: its keywords go from the index.
  ctx.keywords.UpdateKeywordIndex(old.keywords, "");
  return -1;
}

AfterCommand EnterNewRecords(Context& ctx) {
  ctx.tui.library.ShowScreen(ctx.tui.screen, 1, 1, kRecordScreen);
  for (;;) {
    if (!ctx.store.EnoughMemoryForRecord()) break;
    CatalogRecord record;
    bool recordModified = false;
    ShowRecord(ctx.tui, record);
    EditAndSaveRecord(ctx, EntryNew, 0, record, &recordModified);
    if (!recordModified) break;
  }
  return AfterCommand::kRedrawBackground;
}

}  // namespace varnelle
