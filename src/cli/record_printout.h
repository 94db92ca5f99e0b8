// A record printed as the full report layout shows it, or on one line.
#ifndef VARNELLE_CLI_RECORD_PRINTOUT_H_
#define VARNELLE_CLI_RECORD_PRINTOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/record.h"
#include "cli/category_labels.h"
#include "cli/cli_output.h"
#include "cli/piece_buffer.h"

namespace varnelle {

void PrintRecord(const CliOutput& io, const CatalogRecord& record);

// The record on one line: slot, title, reference, category, between tabs,
// in UTF-8 and with its new line, from the fields it shows,
// the category's text already in UTF-8 (CategoryLabels): MaxBytes is the
// room its longest form takes, Write puts it at `to`, which has that room,
// and gives where it ends.
class RecordLine {
 public:
  RecordLine(int slot, std::string_view title, std::string_view reference, std::string_view categoryUtf8)
      : slot_(slot), title_(title), reference_(reference), category_(categoryUtf8) {}
  size_t MaxBytes() const;
  char* Write(char* to) const;

 private:
  // The slot in decimal, sign included.
  static constexpr size_t kMaxDigits = 11;

  int slot_;
  std::string_view title_, reference_, category_;
};
// Those lines gathered whole for printing, each category's text converted
// once for all of them.
class RecordLines {
 public:
  void Add(int slot, std::string_view title, std::string_view reference, uint16_t category);
  void Print(const CliOutput& io) const { text_.Print(io); }

 private:
  const CategoryLabels categories_;
  PieceBuffer text_;  // the lines, already in UTF-8
};

}  // namespace varnelle

#endif  // VARNELLE_CLI_RECORD_PRINTOUT_H_
