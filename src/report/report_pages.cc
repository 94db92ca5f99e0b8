/*
 * Drives the report record by record: a full page brings a new header, then the record is loaded,
 * announced through Step and written, and the first failure or stop returns at once.
 */
#include "report/report_pages.h"

#include "report/report_choices.h"
#include "report/report_layouts.h"

namespace varnelle {

PagesOutcome WriteReportPages(std::string_view header, int count, uint8_t reportKind, ReportRecords& records,
                              ReportOutput& out) {
  const int recordsPerPage = reportKind == ReportFull ? 3 : 7;
  // Rounds up: 800 full records make (800 + 2) / 3 = 267 pages, and no records make 0.
  const int pageTotal = (count + recordsPerPage - 1) / recordsPerPage;
  int recordsOnPage = recordsPerPage;  // the first record starts a page
  int pageNumber = 0;
  uint8_t lineCount = 1;
  CatalogRecord record;
  for (int i = 1; i <= count; ++i) {
    if (recordsOnPage >= recordsPerPage) {
      if (pageNumber > 0) out.FormFeed();
      lineCount = 1;
      ++pageNumber;
      if (!WritePageHeader(out, header, pageNumber, pageTotal, &lineCount)) return PagesOutcome::kWriteError;
      recordsOnPage = 0;
    }
    if (!records.Load(i, &record)) return PagesOutcome::kReadError;
    if (records.Step(i)) return PagesOutcome::kStopped;
    ++recordsOnPage;
    // The header leaves the count at 4 and a full record adds 20 with its gap, so the third starts
    // at 44 and still fits.
    bool written = reportKind == ReportFull ? WriteRecordFull(out, record, &lineCount)
                                            : WriteRecordSummary(out, record, &lineCount);
    if (!written) return PagesOutcome::kWriteError;
  }
  return PagesOutcome::kComplete;
}

}  // namespace varnelle
