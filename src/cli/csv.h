// Comma-separated values as RFC 4180 has them: fields quoted when they hold
// a comma, a quote or a line break, quotes doubled, lines ending in CR LF.
#ifndef VARNELLE_CLI_CSV_H_
#define VARNELLE_CLI_CSV_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnelle {

// One line of fields, CR LF included.
std::string CsvLine(const std::vector<std::string>& fields);

struct CsvRow {
  size_t line = 0;  // where the row starts, from 1
  std::vector<std::string> fields;
};

// Splits a whole text into rows. Lines may end in CR LF or LF alone; empty
// lines are skipped, and so is a UTF-8 byte order mark. False on a quote
// left open or a quote inside an unquoted field, with its line in
// *errorLine and the problem (code page 437) in *problem.
bool ReadCsv(std::string_view text, std::vector<CsvRow>* rows, size_t* errorLine, std::string* problem);

}  // namespace varnelle

#endif  // VARNELLE_CLI_CSV_H_
