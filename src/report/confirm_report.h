// The checks and the start question of F4 in the report dialog.
#ifndef VARNELLE_REPORT_CONFIRM_REPORT_H_
#define VARNELLE_REPORT_CONFIRM_REPORT_H_

#include "context/context.h"
#include "report/report_choices.h"

namespace varnelle {

// For a file, refuses an empty name (spaces alone count as empty) or one
// that exists (the dialog goes back to the name); then asks for D (file)
// or I (printer) on rows 19 to 21. True when the user confirmed.
bool ConfirmReportStart(Context& ctx, ReportChoices* choices);

}  // namespace varnelle

#endif  // VARNELLE_REPORT_CONFIRM_REPORT_H_
