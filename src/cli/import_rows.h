// The rows of a file to import, read from CSV or JSON into one shape, and
// each row checked and turned into a record as the entry form would accept
// it.
#ifndef VARNELLE_CLI_IMPORT_ROWS_H_
#define VARNELLE_CLI_IMPORT_ROWS_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"

namespace varnelle {

struct ImportRow {
  size_t line = 0;                            // where the row starts, from 1
  std::map<std::string, std::string> values;  // by column name, UTF-8; keywords joined by ", "
  std::vector<std::string> problems;          // found while reading it (code page 437)
  bool describesRecord = true;                // false: a fault of the file as a whole
};

// True for a name of kRecordColumns.
bool IsRecordColumn(std::string_view name);

// CSV with a header row naming the columns, in any order; a column left out
// is absent from every row. A fault of the file as a whole comes back as a
// row of problems alone.
std::vector<ImportRow> CsvImportRows(std::string_view text);

// The record a row describes: an absent column leaves its field empty, but
// for the requirement fields, which take their defaults; a present
// one exactly its text, empty included; category_text is only a reading
// aid and is not read. Gives every problem of the row (code page 437), its
// reading problems first; none when the record may be saved.
std::vector<std::string> RowRecord(const ImportRow& row, CatalogRecord* record);

}  // namespace varnelle

#endif  // VARNELLE_CLI_IMPORT_ROWS_H_
