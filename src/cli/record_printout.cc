#include "cli/record_printout.h"

#include <string>

#include "catalog/record_fields.h"

namespace varnelle {

void PrintRecord(const CliOutput& io, const CatalogRecord& r) {
  for (const std::string& line : RecordFullLayout(r)) io.Out(line);
}

}  // namespace varnelle
