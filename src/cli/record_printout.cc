#include "cli/record_printout.h"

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

RecordLine::RecordLine(int slot, std::string_view title, std::string_view reference, uint16_t category)
    : slot_(slot), title_(title), reference_(reference) {
  if (CategoryNames(category, &group_, &name_)) separator_ = kCategorySeparator;
}

size_t RecordLine::MaxBytes() const {
  const size_t texts = title_.size() + reference_.size() + group_.size() + separator_.size() + name_.size();
  return kMaxDigits + 4 + kMaxUtf8PerCp437 * texts;
}

char* RecordLine::Write(char* to) const {
  to = std::to_chars(to, to + kMaxDigits, slot_).ptr;
  *to++ = '\t';
  to = WriteCp437AsUtf8(title_, to, ' ');
  *to++ = '\t';
  to = WriteCp437AsUtf8(reference_, to, ' ');
  *to++ = '\t';
  to = WriteCp437AsUtf8(group_, to, ' ');
  to = WriteCp437AsUtf8(separator_, to, ' ');
  to = WriteCp437AsUtf8(name_, to, ' ');
  *to++ = '\n';
  return to;
}

void AppendRecordLine(int slot, std::string_view title, std::string_view reference, uint16_t category,
                      std::string* out) {
  const RecordLine line(slot, title, reference, category);
  // Written in place, in room made once for its longest form.
  const size_t at = out->size();
  out->resize(at + line.MaxBytes());
  char* const start = out->data();
  out->resize(static_cast<size_t>(line.Write(start + at) - start));
}

}  // namespace varnelle
