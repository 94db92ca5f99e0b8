/*
 * Prints a record in full, or gathers one-line forms in a PieceBuffer to be printed together.
 */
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

size_t RecordLine::MaxBytes() const {
  // Eleven characters hold the longest int, -2147483648; the 4 are three tabs and the new line.
  // The category is already UTF-8 and counts as it is.
  return kMaxDigits + 4 + kMaxUtf8PerCp437 * (title_.size() + reference_.size()) + category_.size();
}

char* RecordLine::Write(char* to) const {
  to = std::to_chars(to, to + kMaxDigits, slot_).ptr;
  *to++ = '\t';
  to = WriteCp437AsUtf8(title_, to, ' ');
  *to++ = '\t';
  to = WriteCp437AsUtf8(reference_, to, ' ');
  *to++ = '\t';
  to = std::copy(category_.begin(), category_.end(), to);
  *to++ = '\n';
  return to;
}

void RecordLines::Add(int slot, std::string_view title, std::string_view reference, uint16_t category) {
  const RecordLine line(slot, title, reference, categories_.Of(category));
  // Asks for the longest form and commits what was written: slot 1 with empty fields asks for 15
  // bytes and keeps 5.
  text_.Commit(line.Write(text_.Room(line.MaxBytes())));
}

}  // namespace varnelle
