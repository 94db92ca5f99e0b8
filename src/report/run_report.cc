#include "report/run_report.h"

#include <string>
#include <unordered_map>

#include "catalog/record.h"
#include "catalog/record_read_ahead.h"
#include "report/report_layouts.h"
#include "report/report_output.h"
#include "report/report_pages.h"
#include "text/cp437.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

void Tell(Context& ctx, std::string_view line1, std::string_view line2) {
  ShowMessageBox(ctx.tui, line1, line2, BoxAcknowledge, ctx.tui.palette.MainColours[ColourMessageBox]);
}

void TellWriteError(Context& ctx, const ReportChoices& choices) {
  if (choices.outputKind == OutputFile) {
    Tell(ctx, "Erreur disque avant la fin de la sortie sur disque.", "");
  } else {
    Tell(ctx, "Erreur d'imprimante avant la fin du rapport.", "");
  }
}

// The selection's records, read from the catalogue, with the progress bar.
class SelectionRecords final : public ReportRecords {
 public:
  SelectionRecords(Context& ctx, const Selection& selection)
      : ctx_(ctx), selection_(selection), reader_(ctx.store) {}
  bool Load(int position, CatalogRecord* record) override {
    const int slot = SlotOf(selection_.Entry(position));
    return slot > 0 && reader_.Load(slot, record) == StoreOk;
  }
  bool Step(int position) override { return StepProgress(ctx_.tui, static_cast<uint16_t>(position)); }

 private:
  // The slot of the record: most selections follow the table's order, so
  // the next record's slot is looked at first; the others are found in a
  // map of every slot, made once when first needed (looking along the
  // table for every record made a long report's time grow with the
  // square of its records).
  int SlotOf(const RecordSummary* summary) {
    const Catalog& catalog = ctx_.catalog;
    int next = lastSlot_ + 1;
    while (next <= catalog.blockCount && catalog.Slot(next).state != SlotRecord) ++next;
    if (next <= catalog.blockCount && catalog.Slot(next).summary == summary) return lastSlot_ = next;
    if (slots_.empty()) {
      for (int i = 1; i <= catalog.blockCount; ++i) {
        const RecordSlot& slot = catalog.Slot(i);
        if (slot.state == SlotRecord) slots_.emplace(slot.summary, i);
      }
    }
    const auto found = slots_.find(summary);
    if (found == slots_.end()) return 0;
    return lastSlot_ = found->second;
  }

  Context& ctx_;
  const Selection& selection_;
  int lastSlot_ = 0;
  std::unordered_map<const RecordSummary*, int> slots_;
  // A selection in the table's order (all records, a search's) is read in
  // large pieces, not a read a record.
  RecordReadAhead reader_;
};

}  // namespace

bool RunReport(Context& ctx, const Selection& selection, const SearchTerms& terms,
               ReportChoices* choices) {
  FillRect(ctx.tui.screen, 1, 1, kScreenRows, kScreenColumns, ctx.tui.palette.MainColours[ColourBackground], ' ');
  ReportOutput out;
  std::string_view progressText;
  if (choices->outputKind == OutputFile) {
    if (!out.CreateFile(ctx.dos, choices->reportFileName)) {
      Tell(ctx, "Le fichier spécifié n'a pu être créé. Veuillez"_cp437,
           "chosir un nouveau nom de fichier.                ");
      choices->currentField = FieldFileName;
      return false;
    }
    progressText = "Sortie du rapport sur disque...";
  } else {
    if (!out.OpenPrinter(ctx.printer)) {
      TellWriteError(ctx, *choices);
      return false;
    }
    progressText = "Impression du rapport...";
  }
  OpenProgress(ctx.tui, 11, 20, selection.count, "rapport", progressText);
  SelectionRecords records(ctx, selection);
  const PagesOutcome outcome = WriteReportPages(ReportHeader(ctx.catalog.entry, selection.kind, terms),
                                                selection.count, choices->reportKind, records, out);
  if (outcome == PagesOutcome::kReadError) {
    Tell(ctx, "Une erreur s'est produite en lecture du catalogue.",
         "Le rapport n'a pu être imprimé complètement.  "_cp437);
  }
  if (outcome == PagesOutcome::kWriteError) TellWriteError(ctx, *choices);
  // A report whose last bytes the file or the spooler refused at closing is
  // no complete report either.
  bool closed = out.Close();
  if (outcome == PagesOutcome::kComplete && !closed) {
    TellWriteError(ctx, *choices);
    return false;
  }
  return outcome == PagesOutcome::kComplete;
}

}  // namespace varnelle
