#include "cli/record_printout.h"

#include <string>

#include "catalog/record.h"
#include "catalog/record_fields.h"
#include "text/strings.h"

namespace varnelle {

void PrintRecord(const CliOutput& io, const CatalogRecord& r) {
  for (const std::string& line : RecordFullLayout(r)) io.Out(line);
}

void PrintRecordLine(const CliOutput& io, int slot, const CatalogRecord& r) {
  io.OutColumns({IntToStr(slot), r.title, r.reference, CategoryText(r.category)});
}

}  // namespace varnelle
