/*
 * Writes fields as one CSV line and splits a CSV text back into rows. ReadCsv goes through the
 * text once with a single position, deciding at the start of each field whether it is quoted. On
 * an error it stops there, and the rows completed before it stay in *rows.
 */
#include "cli/csv.h"

#include "text/cp437.h"

namespace varnelle {

namespace {

bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& field = fields[i];
    if (!NeedsQuotes(field)) {
      line += field;
      continue;
    }
    line += '"';
    for (char c : field) {
      // A quote is written twice: a"b becomes "a""b".
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

bool ReadCsv(std::string_view text, std::vector<CsvRow>* rows, size_t* errorLine, std::string* problem) {
  rows->clear();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t pos = 0;
  size_t line = 1;
  while (pos < text.size()) {
    CsvRow row;
    row.line = line;
    std::string field;
    bool rowEnded = false;
    while (!rowEnded) {
      if (pos < text.size() && text[pos] == '"') {
        // Kept because the field may span lines: an unclosed quote is reported where it opened,
        // not at the end of the text.
        const size_t openedAt = line;
        ++pos;
        for (;;) {
          if (pos >= text.size()) {
            *errorLine = openedAt;
            *problem = "Guillemet ouvert jamais fermé."_cp437;
            return false;
          }
          const char c = text[pos++];
          if (c == '"') {
            // A doubled quote stands for one quote in the field; a single one closes it.
            if (pos < text.size() && text[pos] == '"') {
              field += '"';
              ++pos;
              continue;
            }
            break;
          }
          // Line breaks inside quotes belong to the field but still count, so later rows report
          // their true line.
          if (c == '\n') ++line;
          field += c;
        }
        if (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
          *errorLine = line;
          *problem = "Texte après un champ entre guillemets."_cp437;
          return false;
        }
      } else {
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
          if (text[pos] == '"') {
            *errorLine = line;
            *problem = "Guillemet au milieu d'un champ sans guillemets."_cp437;
            return false;
          }
          field += text[pos++];
        }
      }
      row.fields.push_back(std::move(field));
      // A moved-from string has no guaranteed content, so it is emptied before the next field.
      field.clear();
      if (pos < text.size() && text[pos] == ',') {
        // The loop runs again even at the end of the text, so "a," yields two fields, the second
        // empty.
        ++pos;
        continue;
      }
      // End of the row: CR LF, LF, or the end of the text.
      if (pos < text.size() && text[pos] == '\r') ++pos;
      // Both tests are optional, so a CR alone also ends a row.
      if (pos < text.size() && text[pos] == '\n') ++pos;
      ++line;
      rowEnded = true;
    }
    // A line holding only "" counts as empty too; a line with just a comma has two fields and is
    // kept.
    const bool empty = row.fields.size() == 1 && row.fields[0].empty();
    if (!empty) rows->push_back(std::move(row));
  }
  return true;
}

}  // namespace varnelle
