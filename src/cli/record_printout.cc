#include "cli/record_printout.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "catalog/record.h"
#include "catalog/record_fields.h"
#include "text/cp437.h"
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
  std::string_view group, name;
  const std::string_view separator = CategoryNames(category, &group, &name) ? kCategorySeparator : std::string_view();
  // The line is written in place, in room made once for its longest form.
  char digits[12];
  const auto [digitsEnd, error] = std::to_chars(digits, digits + sizeof digits, slot);
  const size_t digitCount = error == std::errc() ? static_cast<size_t>(digitsEnd - digits) : 0;
  const size_t texts = title.size() + reference.size() + group.size() + separator.size() + name.size();
  const size_t at = out->size();
  out->resize(at + digitCount + 4 + kMaxUtf8PerCp437 * texts);
  char* const start = out->data();
  char* to = std::copy(digits, digits + digitCount, start + at);
  *to++ = '\t';
  to = WriteCp437AsUtf8(title, to, ' ');
  *to++ = '\t';
  to = WriteCp437AsUtf8(reference, to, ' ');
  *to++ = '\t';
  to = WriteCp437AsUtf8(group, to, ' ');
  to = WriteCp437AsUtf8(separator, to, ' ');
  to = WriteCp437AsUtf8(name, to, ' ');
  *to++ = '\n';
  out->resize(static_cast<size_t>(to - start));
}

}  // namespace varnelle
