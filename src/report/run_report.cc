#include "report/run_report.h"

#include <string>

#include "catalog/record.h"
#include "report/report_layouts.h"
#include "report/report_output.h"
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

enum class Outcome { kComplete, kStopped, kWriteError };

Outcome WritePages(Context& ctx, const Selection& selection, const SearchTerms& terms,
                   const ReportChoices& choices, ReportOutput& out) {
  const std::string header = ReportHeader(ctx.catalog.entry, selection.kind, terms);
  const int recordsPerPage = choices.reportKind == ReportFull ? 3 : 7;
  const int pageTotal = (selection.count + recordsPerPage - 1) / recordsPerPage;
  int recordsOnPage = recordsPerPage;  // the first record starts a page
  int pageNumber = 0;
  uint8_t lineCount = 1;
  CatalogRecord record;
  for (int i = 1; i <= selection.count; ++i) {
    if (recordsOnPage >= recordsPerPage) {
      if (pageNumber > 0) out.FormFeed();
      lineCount = 1;
      ++pageNumber;
      if (!WritePageHeader(out, header, pageNumber, pageTotal, &lineCount)) return Outcome::kWriteError;
      recordsOnPage = 0;
    }
    int slot = FindSlotOfSummary(ctx.catalog, selection.Entry(i));
    if (slot == 0 || ctx.store.LoadRecord(slot, &record) != StoreOk) {
      Tell(ctx, "Une erreur s'est produite en lecture du catalogue.",
           "Le rapport n'a pu être imprimé complètement.  "_cp437);
      return Outcome::kStopped;
    }
    if (StepProgress(ctx.tui, static_cast<uint16_t>(i))) return Outcome::kStopped;
    ++recordsOnPage;
    bool written = choices.reportKind == ReportFull ? WriteRecordFull(out, record, &lineCount)
                                                    : WriteRecordSummary(out, record, &lineCount);
    if (!written) return Outcome::kWriteError;
  }
  return Outcome::kComplete;
}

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
  Outcome outcome = WritePages(ctx, selection, terms, *choices, out);
  if (outcome == Outcome::kWriteError) TellWriteError(ctx, *choices);
  // A report whose last bytes the file or the spooler refused at closing is
  // no complete report either.
  bool closed = out.Close();
  if (outcome == Outcome::kComplete && !closed) {
    TellWriteError(ctx, *choices);
    return false;
  }
  return outcome == Outcome::kComplete;
}

}  // namespace varnelle
