// The printed layouts: a record in full (17 lines) or in short (7 lines),
// and the header that begins each page of a report. Each layout keeps the
// page's line count, one more than the lines already on the page.
#ifndef VARNELLE_REPORT_REPORT_LAYOUTS_H_
#define VARNELLE_REPORT_REPORT_LAYOUTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/record.h"
#include "report/report_output.h"
#include "search/selection.h"

namespace varnelle {

// Starts a new page when fewer than 17 lines are left; three empty lines
// follow the record while the page has room. False after a write error.
bool WriteRecordFull(ReportOutput& out, const CatalogRecord& record, uint8_t* lineCount);

// The same for the short layout: title, category and description, one
// empty line after.
bool WriteRecordSummary(ReportOutput& out, const CatalogRecord& record, uint8_t* lineCount);

// The catalogue's file name in double quotes and what the selection holds,
// cut to 60 characters.
std::string ReportHeader(const CatalogEntry& entry, SelectionKind kind, const SearchTerms& terms);

// An empty line, the header with "P.", the page and " sur", the total (80
// characters), an empty line.
bool WritePageHeader(ReportOutput& out, std::string_view reportHeader, int pageNumber, int pageTotal,
                     uint8_t* lineCount);

}  // namespace varnelle

#endif  // VARNELLE_REPORT_REPORT_LAYOUTS_H_
