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
  PrintRecordLine(io, slot, r.title, r.reference, r.category);
}

void PrintRecordLine(const CliOutput& io, int slot, std::string_view title, std::string_view reference,
                     uint16_t category) {
  io.OutColumns({IntToStr(slot), title, reference, CategoryText(category)});
}

}  // namespace varnelle
