#include "cli/record_printout.h"

#include <charconv>
#include <string>

#include "catalog/record.h"
#include "catalog/record_fields.h"
#include "text/strings.h"

namespace varnelle {

void PrintRecord(const CliOutput& io, const CatalogRecord& r) {
  for (const std::string& line : RecordFullLayout(r)) io.Out(line);
}

void PrintRecordLine(const CliOutput& io, int slot, const CatalogRecord& r) {
  std::string line;
  AppendRecordLine(slot, r.title, r.reference, r.category, &line);
  io.OutRaw(line);
}

void AppendRecordLine(int slot, std::string_view title, std::string_view reference, uint16_t category,
                      std::string* out) {
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, slot);
  out->append(digits, error == std::errc() ? end : digits);
  out->push_back('\t');
  AppendForTerminal(title, out);
  out->push_back('\t');
  AppendForTerminal(reference, out);
  out->push_back('\t');
  std::string_view group, name;
  if (CategoryNames(category, &group, &name)) {
    AppendForTerminal(group, out);
    AppendForTerminal(kCategorySeparator, out);
    AppendForTerminal(name, out);
  }
  out->push_back('\n');
}

}  // namespace varnelle
