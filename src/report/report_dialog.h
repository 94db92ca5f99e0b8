// The report dialog: the kind of report, where it goes, the file name,
// and the "AIS" bar (help, start, leave) for the current selection.
#ifndef VARNELLE_REPORT_REPORT_DIALOG_H_
#define VARNELLE_REPORT_REPORT_DIALOG_H_

#include "context/context.h"
#include "search/selection.h"

namespace varnelle {

// Returns once the report has been written or the user leaves. The kind
// and the output start at "Sommaire" and "Imprim." each time; the bar's
// item (1 at first) is kept in *barItem from one call to the next.
void ReportDialog(Context& ctx, const Selection& selection, const SearchTerms& terms, int* barItem);

}  // namespace varnelle

#endif  // VARNELLE_REPORT_REPORT_DIALOG_H_
