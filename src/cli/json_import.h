// The rows of a JSON file to import: an array of objects whose members are
// texts, "keywords" an array of texts.
#ifndef VARNELLE_CLI_JSON_IMPORT_H_
#define VARNELLE_CLI_JSON_IMPORT_H_

#include <string_view>
#include <vector>

#include "cli/import_rows.h"

namespace varnelle {

// Each object is a row, numbered by the line where it starts. A member
// that is not a text (nor, for "keywords", an array of texts), or that names
// no column, is a problem of its row; a text that is not JSON at all comes
// back as a row of problems alone.
std::vector<ImportRow> JsonImportRows(std::string_view text);

}  // namespace varnelle

#endif  // VARNELLE_CLI_JSON_IMPORT_H_
