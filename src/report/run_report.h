// Writing the report of a selection, page by page, on the printer or into
// a new file, with the progress window and the messages of its failures.
#ifndef VARNELLE_REPORT_RUN_REPORT_H_
#define VARNELLE_REPORT_RUN_REPORT_H_

#include "context/context.h"
#include "report/report_choices.h"
#include "search/selection.h"

namespace varnelle {

// Records in the selection's order, in the layout chosen. True when every
// record was written (an empty selection writes nothing and is true);
// false after a message or a cancel, and, when the file cannot be
// created, with the dialog sent back to the file name.
bool RunReport(Context& ctx, const Selection& selection, const SearchTerms& terms,
               ReportChoices* choices);

}  // namespace varnelle

#endif  // VARNELLE_REPORT_RUN_REPORT_H_
