// A record printed as the full report layout shows it, or on one line.
#ifndef VARNELLE_CLI_RECORD_PRINTOUT_H_
#define VARNELLE_CLI_RECORD_PRINTOUT_H_

#include "catalog/record.h"
#include "cli/cli_output.h"

namespace varnelle {

void PrintRecord(const CliOutput& io, const CatalogRecord& record);

// The record on one line: slot, title, reference, category, between tabs.
void PrintRecordLine(const CliOutput& io, int slot, const CatalogRecord& record);
// Appends the same line, in UTF-8 and with its new line, from the fields it
// shows.
void AppendRecordLine(int slot, std::string_view title, std::string_view reference, uint16_t category,
                      std::string* out);

}  // namespace varnelle

#endif  // VARNELLE_CLI_RECORD_PRINTOUT_H_
