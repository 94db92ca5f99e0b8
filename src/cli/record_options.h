// The record that vkat add describes with its options, checked as the entry
// form checks a record before it is saved.
#ifndef VARNELLE_CLI_RECORD_OPTIONS_H_
#define VARNELLE_CLI_RECORD_OPTIONS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"
#include "cli/cli_output.h"
#include "cli/command_line.h"

namespace varnelle {

// Fills *record from the options, fields not given left empty but for the
// requirement fields, which take their defaults. kExitOk, or the exit code after the message.
int RecordFromOptions(const CommandLine& line, const CliOutput& io, CatalogRecord* record);

// What the entry form refuses on saving: no title, keywords it cannot
// index (one or two lines, code page 437); none when the record may be
// saved, its keywords then in canonical form.
std::vector<std::string_view> RecordProblem(CatalogRecord* record);
// Its two halves: the title, the keyword list (made canonical when sound).
std::vector<std::string_view> TitleProblem(const CatalogRecord& record);
std::vector<std::string_view> KeywordProblem(std::string* keywords);

// The category code of a "GROUP/SUB" text (UTF-8) naming a known category;
// false when it names none.
bool ParseCategory(std::string_view text, uint16_t* code);

}  // namespace varnelle

#endif  // VARNELLE_CLI_RECORD_OPTIONS_H_
