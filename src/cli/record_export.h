// Records written out for today's tools, in UTF-8: CSV with a header row,
// or a JSON array of objects with the same members.
#ifndef VARNELLE_CLI_RECORD_EXPORT_H_
#define VARNELLE_CLI_RECORD_EXPORT_H_

#include <string>
#include <vector>

#include "catalog/record.h"

namespace varnelle {

std::string RecordsCsv(const std::vector<CatalogRecord>& records);

// The keywords as an array of texts.
std::string RecordsJson(const std::vector<CatalogRecord>& records);

}  // namespace varnelle

#endif  // VARNELLE_CLI_RECORD_EXPORT_H_
