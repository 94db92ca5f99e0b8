/*
 * Acts on the record at the current position of a browse session: finds and reads it, shows it,
 * deletes it, or changes it and follows it to its new place. Control starts from a summary, which
 * LocateAndLoad turns into a slot and a loaded record; deletion and change then work on that slot.
 * The scroll list keeps its own position and count beside those of the selection, so an entry is
 * taken out through RemoveCurrent, which brings both into line.
 */
#include "browse/record_commands.h"

#include <string>

#include "context/highlight_matches.h"
#include "entry/record_display.h"
#include "entry/record_entry.h"
#include "report/print_record.h"
#include "search/sort_selection.h"
#include "text/cp437.h"
#include "tui/library_entries.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

void Tell(Context& ctx, std::string_view line1, std::string_view line2 = "", int mode = BoxAcknowledge) {
  ShowMessageBox(ctx.tui, line1, line2, mode, ctx.tui.palette.MainColours[ColourMessageBox]);
}

// Takes position p out of the selection; later entries move down one place.
void RemovePosition(Selection& selection, int p) {
  // Positions start at 1 and p must lie in 1..count. With four entries and p = 2, entry 3 moves to
  // 2 and 4 to 3, then place 4 is cleared and the count becomes 3.
  for (int i = p; i < selection.count; ++i) selection.Entry(i) = selection.Entry(i + 1);
  selection.Entry(selection.count) = nullptr;
  --selection.count;
}

}  // namespace

bool LocateAndLoad(Context& ctx, const RecordSummary* summary, int* slot, CatalogRecord* record) {
  *slot = FindSlotOfSummary(ctx.catalog, summary);
  // Slot 0 stands for not found, so it must not reach LoadRecord.
  if (*slot == 0) {
    Tell(ctx, "Impossible de localiser la fiche sélectionnée !"_cp437);
    return false;
  }
  if (ctx.store.LoadRecord(*slot, record) != StoreOk) {
    Tell(ctx, "Impossible de charger en mémoire la fiche sélectionnée !"_cp437);
    return false;
  }
  return true;
}

void DisplayCurrent(Context& ctx, const CatalogRecord& record, bool withScreen) {
  if (withScreen) ctx.tui.library.ShowScreen(ctx.tui.screen, 1, 1, kRecordScreen);
  ShowRecord(ctx.tui, record);
  const Selection& selection = ctx.view.selection;
  // A KindAll selection was not built by a search, so terms left in the view must not be marked.
  if (selection.kind != KindAll) HighlightMatches(ctx.tui, selection.kind, ctx.view.terms, record);
}

void RemoveCurrent(BrowseSession& s) {
  Selection& selection = s.selection();
  RemovePosition(selection, s.list.current);
  // Removing the last of three entries leaves current at 3 with a count of 2, so it steps back to
  // 2; removing the only entry leaves 0. Elsewhere the number stays and now means the next entry.
  if (s.list.current > selection.count) --s.list.current;
  s.list.redraw = true;
  s.list.count = selection.count;
}

void DeleteCurrent(BrowseSession& s, int slot) {
  Context& ctx = s.ctx;
  const uint8_t boxColour = ctx.tui.palette.MainColours[ColourMessageBox];
  DrawBox(ctx.tui.screen, 23, 1, 3, 80, boxColour, boxColour, FrameDouble);
  if (!AskYesNoAt(ctx.tui, 24, "Voulez-vous vraiment EFFACER cette fiche ?")) return;
  RecordSummary* summary = s.CurrentSummary();
  const std::string keywords = summary->keywords;  // the deletion releases the summary
  const uint16_t recordsBefore = ctx.catalog.recordCount;
  const StoreStatus status = ctx.store.DeleteRecord(&slot);
  if (status != StoreOk) {
    Tell(ctx, "Erreur de disque pendant l'effacement de la fiche sélectionnée."_cp437);
    // A failure once the freed block is in the file has taken the record
    // and its summary out of the table too: the list must not keep it.
    if (ctx.catalog.recordCount == recordsBefore) return;
  }
  RemoveCurrent(s);
  ctx.keywords.UpdateKeywordIndex(keywords, "");
}

bool ModifyCurrent(BrowseSession& s, int* slot, CatalogRecord& record) {
  Context& ctx = s.ctx;
  bool recordModified = false;
  // A result above 0 is the slot of the stored change, and -1 means the original was lost.
  // Anything else leaves the selection alone and returns true.
  const int16_t result = EditAndSaveRecord(ctx, 1, *slot, record, &recordModified);
  if (result > 0) {
    *slot = result;
    // Saved as a new block with a new summary: the list follows it.
    Selection& selection = s.selection();
    RecordSummary* summary = ctx.catalog.Slot(result).summary;
    selection.Entry(s.list.current) = summary;
    // Sorting moves entries but keeps each one: the summary is still there.
    SortSelection(&selection, s.draw.order, ctx.storeUi.messages);
    // The sort may have moved the entry, so its position is looked up again by its summary
    // pointer.
    s.list.current = static_cast<uint16_t>(PositionInSelection(selection, summary));
  } else if (result == -1) {
    // Taken out first, so the list no longer holds the lost record while the message is up.
    RemoveCurrent(s);
    Tell(ctx, "Une erreur s'est produite en mise à jour de la fiche, "_cp437,
         "mais l'original avait déjà été détruit..."_cp437, BoxQuietAcknowledge);
    return false;
  }
  return true;
}

void RunOnCurrent(BrowseSession& s, KeyCode key) {
  int slot = 0;
  CatalogRecord record;
  if (!LocateAndLoad(s.ctx, s.CurrentSummary(), &slot, &record)) return;
  DisplayCurrent(s.ctx, record, true);
  if (key == keys::F5) {
    PrintOneRecord(s.ctx, record);
    return;
  }
  // The row within the window, taken before the list changes: top 5 and current 8 give 3, which
  // TopFromIndex receives afterwards.
  const int r = s.list.current - s.list.top;
  if (key == keys::F4) {
    ModifyCurrent(s, &slot, record);
  } else {
    // Any key but F4 and F5 ends here, so the caller must pass only keys meant for the record.
    DeleteCurrent(s, slot);
  }
  TopFromIndex(s.list, r);
}

}  // namespace varnelle
