/*
 * Reads the JSON in two passes, because the parser's events carry no line numbers. RowReader first
 * builds one row for each element of the outer array, then ElementLines walks the same text to
 * find where each element starts, and JsonImportRows pairs the two by position. A syntax error, or
 * an outer value that is no array, gives a single row that describes no record.
 */
#include "cli/json_import.h"

#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/cli_output.h"
#include "text/cp437.h"

namespace varnelle {

namespace {

// The line of each element of the outer array, in order, found by a walk
// over text that the parser has already accepted.
std::vector<size_t> ElementLines(std::string_view text) {
  std::vector<size_t> lines;
  size_t line = 1;
  int depth = 0;
  bool inString = false;
  bool expectElement = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // The first character after the opening bracket or a comma that is no blank starts an element;
    // a ']' there means an empty array, which has none.
    if (depth == 1 && expectElement && c != ']') {
      lines.push_back(line);
      expectElement = false;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      ++depth;
      if (depth == 1) expectElement = true;
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expectElement = true;
    }
  }
  return lines;
}

// Builds the rows from the parser's events.
class RowReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<ImportRow> rows;
  bool notAnArray = false;
  size_t errorPosition = 0;
  bool failed = false;

  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t) override { return Scalar(); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return Scalar(); }

  bool string(string_t& value) override {
    // depth_ counts the open brackets: 1 is between the elements, 2 among the members of one, 3
    // inside a member's own list. A string is taken at 2 as a field and at 3 as a keyword, so
    // ["a", "b"] becomes "a, b".
    if (depth_ == 2 && row_) {
      row_->values[key_] = value;
    } else if (depth_ == 3 && inKeywords_) {
      std::string& list = row_->values[key_];
      if (!firstKeyword_) list += ", ";
      list += value;
      firstKeyword_ = false;
    } else {
      return Scalar();
    }
    return true;
  }

  bool start_object(std::size_t) override {
    if (depth_ == 0) notAnArray = true;
    if (depth_ == 1) {
      rows.emplace_back();
      // Points into rows, which may move when it grows. That is sound because rows grows only
      // between elements, and end_object has cleared the pointer by then.
      row_ = &rows.back();
      seen_.clear();
    } else if (depth_ >= 2) {
      NotAText();
    }
    ++depth_;
    return true;
  }
  bool key(string_t& name) override {
    // Names deeper down are passed over, so key_ stays the member of the element whose value is
    // being read.
    if (depth_ == 2) {
      key_ = name;
      if (!IsRecordColumn(name)) {
        row_->problems.push_back(Cat("Champ inconnu : \"", EchoValue(name), "\"."));
      } else if (!seen_.insert(name).second) {
        // Which of the two would count is not for us to guess.
        row_->problems.push_back(Cat("Champ en double : \"", EchoValue(name), "\"."));
      }
    }
    return true;
  }
  bool end_object() override {
    if (--depth_ == 1) row_ = nullptr;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 1) {
      NotAnObject();
    } else if (depth_ == 2 && row_ && key_ == "keywords") {
      // row_ too: an array inside an element that is no object is none of
      // its fields, whatever member the object before it ended on.
      inKeywords_ = true;
      firstKeyword_ = true;
      // Creates the value even for an empty list, so the column counts as present.
      row_->values[key_].clear();
    } else if (depth_ >= 2) {
      NotAText();
    }
    ++depth_;
    return true;
  }
  bool end_array() override {
    if (--depth_ == 2) inKeywords_ = false;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    // Returning false stops the parser; the rows built so far are then dropped.
    failed = true;
    errorPosition = position;
    return false;
  }

 private:
  // A bare value is a fault at any depth, as fields are texts; the depth decides which one is
  // told. Returning true lets the parser go on to find the others.
  bool Scalar() {
    if (depth_ == 0) notAnArray = true;
    else if (depth_ == 1) {
      NotAnObject();
    } else {
      NotAText();
    }
    return true;
  }
  void NotAnObject() {
    rows.push_back(ImportRow{0, {}, {std::string("Cet élément n'est pas un objet."_cp437)}, false});
  }
  // Told once per member, however deep its value goes.
  void NotAText() {
    if (!row_ || key_ == reported_) return;
    reported_ = key_;
    row_->problems.push_back(key_ == "keywords"
                                 ? Cat("Le champ \"keywords\" doit être une liste de textes."_cp437)
                                 : Cat("Le champ \"", EchoValue(key_), "\" doit être un texte."_cp437));
  }

  int depth_ = 0;
  ImportRow* row_ = nullptr;
  std::string key_;
  std::string reported_;
  std::set<std::string> seen_;  // the members of the current object
  bool inKeywords_ = false;
  bool firstKeyword_ = true;
};

size_t LineAt(std::string_view text, size_t position) {
  size_t line = 1;
  for (size_t i = 0; i < position && i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

}  // namespace

std::vector<ImportRow> JsonImportRows(std::string_view text) {
  RowReader reader;
  nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  if (reader.failed) {
    // The parser counts from 1 the character it stopped at.
    const size_t at = reader.errorPosition > 0 ? reader.errorPosition - 1 : 0;
    return {ImportRow{LineAt(text, at), {}, {Cat("Texte JSON incorrect."_cp437)}, false}};
  }
  if (reader.notAnArray) return {ImportRow{1, {}, {"Le fichier doit contenir un tableau d'objets."}, false}};
  // Only done once the parser has accepted the text, since the walk relies on balanced brackets
  // and closed strings.
  const std::vector<size_t> lines = ElementLines(text);
  // Row i belongs to line i because every element, object or not, has added exactly one row.
  for (size_t i = 0; i < reader.rows.size() && i < lines.size(); ++i) reader.rows[i].line = lines[i];
  return reader.rows;
}

}  // namespace varnelle
