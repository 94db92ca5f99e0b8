/*
 * Turns CSV text into rows keyed by column name, and any such row, from CSV or JSON, into a
 * catalogue record. Problems are gathered in the row instead of stopping the work, so the user
 * sees them all in one run. Reading and checking are separate steps: RowRecord starts from the
 * problems the reader left in the row and adds its own.
 */
#include "cli/import_rows.h"

#include <algorithm>

#include "cli/csv.h"
#include "cli/field_text.h"
#include "cli/record_columns.h"
#include "cli/record_options.h"
#include "text/cp437.h"

namespace varnelle {

bool IsRecordColumn(std::string_view name) {
  return std::find(kRecordColumns.begin(), kRecordColumns.end(), name) != kRecordColumns.end();
}

std::vector<ImportRow> CsvImportRows(std::string_view text) {
  std::vector<CsvRow> csv;
  size_t errorLine = 0;
  std::string problem;
  if (!ReadCsv(text, &csv, &errorLine, &problem)) return {ImportRow{errorLine, {}, {problem}, false}};
  // An empty input has no header to fault and gives no rows.
  if (csv.empty()) return {};
  const CsvRow& header = csv.front();
  ImportRow headerProblems{header.line, {}, {}, false};
  for (size_t i = 0; i < header.fields.size(); ++i) {
    const std::string& name = header.fields[i];
    if (!IsRecordColumn(name)) {
      headerProblems.problems.push_back(Cat("Colonne inconnue : \"", EchoValue(name), "\"."));
    } else if (std::count(header.fields.begin(), header.fields.begin() + i, name) > 0) {
      // Looks only at the names before this one, so "title,keywords,title" is told once, at the
      // third column.
      headerProblems.problems.push_back(Cat("Colonne en double : \"", EchoValue(name), "\"."));
    }
  }
  // Without a sound header no value can be given to a column, so the rows are not looked at.
  if (!headerProblems.problems.empty()) return {headerProblems};
  std::vector<ImportRow> rows;
  for (size_t r = 1; r < csv.size(); ++r) {
    ImportRow row{csv[r].line, {}, {}, true};
    const std::vector<std::string>& fields = csv[r].fields;
    if (fields.size() != header.fields.size()) {
      row.problems.push_back(Cat(std::to_string(fields.size()), " champ(s) au lieu de ",
                                 std::to_string(header.fields.size()), "."));
    }
    // Stops at the shorter of the two, so a row with a wrong number of fields still has the others
    // checked.
    for (size_t i = 0; i < fields.size() && i < header.fields.size(); ++i) row.values[header.fields[i]] = fields[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> RowRecord(const ImportRow& row, CatalogRecord* record) {
  std::vector<std::string> problems = row.problems;
  if (!row.describesRecord) return problems;
  *record = CatalogRecord{};
  // Set before the columns are read, so that a column present but empty replaces the default with
  // an empty text.
  for (const RequirementField& f : RequirementFields()) record->*f.field = f.defaultText;
  auto value = [&](const std::string& column) -> const std::string* {
    auto it = row.values.find(column);
    return it == row.values.end() ? nullptr : &it->second;
  };
  bool titleRead = true;
  bool keywordsRead = true;
  auto text = [&](std::string_view label, const std::string* utf8, std::string* field) {
    if (!utf8) return;
    std::string problem = FieldProblem(label, *utf8, kMaxFieldLength, field);
    if (problem.empty()) return;
    problems.push_back(std::move(problem));
    // The field's address tells which one failed; its later check is then skipped, so one bad
    // title is not also told as missing.
    if (field == &record->title) titleRead = false;
    if (field == &record->keywords) keywordsRead = false;
  };
  for (const TextColumn& column : TextColumns()) {
    text(column.label, value(std::string(column.name)), &(record->*column.field));
  }
  for (size_t i = 0; i < record->description.size(); ++i) {
    text(kDescriptionLabel, value(DescriptionColumn(i)), &record->description[i]);
  }
  // An empty category is accepted and means none.
  if (const std::string* category = value("category"); category && !category->empty()) {
    if (!ParseCategory(*category, &record->category)) {
      problems.push_back(Cat("Catégorie inconnue : "_cp437, EchoValue(*category), "."));
    }
  }
  if (const std::string* cards = value("cards"); cards && !ParseCards(*cards, record)) {
    problems.push_back(Cat("Carte graphique inconnue : ", EchoValue(*cards), " (M, C, E ou V)."));
  }
  // Title and keywords are checked as the entry form checks them once they
  // are texts of the program.
  auto told = [&](const std::vector<std::string_view>& lines) {
    std::string problem;
    // Lines of one message are joined by spaces, so each problem stays on one line.
    for (std::string_view line : lines) problem += problem.empty() ? Cat(line) : Cat(" ", line);
    if (!problem.empty()) problems.push_back(std::move(problem));
  };
  if (titleRead) told(TitleProblem(*record));
  if (keywordsRead) told(KeywordProblem(&record->keywords));
  return problems;
}

}  // namespace varnelle
