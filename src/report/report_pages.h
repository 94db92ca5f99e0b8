// The pages of a report: each page's header, then its records in the
// selection's order, in the layout chosen. The program's report command and
// vkat report both write through it, so their reports are the same bytes.
#ifndef VARNELLE_REPORT_REPORT_PAGES_H_
#define VARNELLE_REPORT_REPORT_PAGES_H_

#include <cstdint>
#include <string_view>

#include "catalog/record.h"
#include "report/report_output.h"

namespace varnelle {

// Where the records of the report come from.
class ReportRecords {
 public:
  virtual ~ReportRecords() = default;
  // The record at position (from 1); false when it cannot be read.
  virtual bool Load(int position, CatalogRecord* record) = 0;
  // Told after a record is read, before it is written; true stops the
  // report there.
  virtual bool Step(int position) = 0;
};

enum class PagesOutcome { kComplete, kReadError, kStopped, kWriteError };

// count records, 3 to a page in the full layout (reportKind ReportFull), 7
// in the short one; pages parted by a form feed.
PagesOutcome WriteReportPages(std::string_view header, int count, uint8_t reportKind, ReportRecords& records,
                              ReportOutput& out);

}  // namespace varnelle

#endif  // VARNELLE_REPORT_REPORT_PAGES_H_
