// The record that vkat add describes with its options, checked as the entry
// form checks a record before it is saved.
#ifndef VARNELLE_CLI_RECORD_OPTIONS_H_
#define VARNELLE_CLI_RECORD_OPTIONS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/record.h"
#include "cli/cli_output.h"
#include "cli/command_line.h"

namespace varnelle {

// Fills *record from the options, fields not given taking the defaults of a
// blank record. kExitOk, or the exit code after the message.
int RecordFromOptions(const CommandLine& line, const CliOutput& io, CatalogRecord* record);

// The category code of a "GROUP/SUB" text (UTF-8) naming a known category;
// false when it names none.
bool ParseCategory(std::string_view text, uint16_t* code);

}  // namespace varnelle

#endif  // VARNELLE_CLI_RECORD_OPTIONS_H_
