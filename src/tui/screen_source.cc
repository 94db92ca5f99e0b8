/*
 * Turns the text source of one library entry into a SourceEntry and writes a SourceEntry back as
 * such text. A Parser walks once through the lines with a single position: comments at the top,
 * then the fields, then either table rows or the two grids of a screen. Each step starts where the
 * one before stopped, so their order is fixed. The first error is stored as file, line and
 * message, and false is passed up through every step. The formatter writes the parts in the order
 * the parser expects.
 */
#include "tui/screen_source.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {
namespace {

// Code 0 cannot be typed in a text file; the sources show it as this symbol.
constexpr char32_t kNullSymbol = 0x2400;

// The views point into the given text, which must outlive them. A final newline adds no empty
// line: "a\n" gives one line and "a\n\n" gives two. Empty text gives none.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The # must be the first character; an indented one does not make a comment.
bool IsBlankOrComment(std::string_view line) { return line.empty() || line[0] == '#'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The line is kept, counted from 1, so that a bad value found later is still reported where it was
// written.
struct Field {
  std::string value;
  int line = 0;
};

class Parser {
 public:
  Parser(const ScreenSource& source, SourceEntry* entry, std::string* error)
      : source_(source), lines_(SplitLines(source.text)), entry_(entry), error_(error) {}

  // The entry is cleared first, so nothing from an earlier parse remains. After a failure it may
  // be partly filled.
  bool Run() {
    *entry_ = SourceEntry{};
    entry_->fileName = source_.fileName;
    // Blank lines are kept along with the comments, so the formatter can write the head of the
    // file back unchanged.
    while (at_ < lines_.size() && IsBlankOrComment(lines_[at_])) {
      entry_->comments.emplace_back(lines_[at_++]);
    }
    if (!ReadFields()) return false;
    if (!ReadEntryNumber()) return false;
    auto kind = fields_.find("kind");
    if (kind != fields_.end()) {
      if (kind->second.value != "table") return Fail(kind->second.line, "unknown kind '" + kind->second.value + "'");
      // Unknown fields are checked first, so a misspelt name is reported as unknown and not as a
      // missing field.
      return Known({"entry", "kind"}) && ReadTable() && OnlyBlankLinesLeft();
    }
    // A stray line ends the fields early. Without this check, a comment between "entry: 2" and
    // "table: 1" would be reported as a missing table field. The end of the file passes here and
    // is reported by the later steps.
    if (at_ < lines_.size() && lines_[at_] != "characters:") {
      return Fail(LineHere(), "expected a field or 'characters:' (comments go at the top of the file)");
    }
    return Known({"entry", "table", "resident", "size"}) && ReadScreenFields() &&
           ReadCharacters() && ReadAttributes() && OnlyBlankLinesLeft();
  }

 private:
  // Returns false in every case, so a caller can report and give up in one statement.
  bool Fail(size_t line, const std::string& message) {
    *error_ = source_.fileName + ":" + std::to_string(line) + ": " + message;
    return false;
  }
  // Line number for a message about the line at index at_ (or the end).
  size_t LineHere() const { return at_ + 1; }

  // "key: value" lines up to "characters:" or the first other line.
  bool ReadFields() {
    while (at_ < lines_.size()) {
      std::string_view line = lines_[at_];
      size_t colon = line.find(':');
      if (colon == std::string_view::npos || colon == 0) break;
      std::string key(line.substr(0, colon));
      bool word = true;
      // A field name is made of lower-case letters alone. A table row with a colon in its last
      // column is therefore no field, as it has digits and spaces before the colon.
      for (char c : key) word = word && c >= 'a' && c <= 'z';
      if (!word || key == "characters" || key == "attributes") break;
      if (fields_.count(key)) return Fail(LineHere(), "field '" + key + "' given twice");
      fields_[key] = Field{std::string(TrimSpaces(line.substr(colon + 1))), static_cast<int>(LineHere())};
      ++at_;
    }
    return true;
  }

  // The map is sorted by name, so of several unknown fields the first in the alphabet is reported,
  // not the topmost.
  bool Known(std::initializer_list<std::string_view> names) {
    for (const auto& [key, field] : fields_) {
      bool found = false;
      for (std::string_view n : names) found = found || key == n;
      if (!found) return Fail(field.line, "unknown field '" + key + "'");
    }
    return true;
  }

  // A missing field has no line of its own, so the message names the line where reading the fields
  // stopped.
  const Field* Require(std::string_view key) {
    auto it = fields_.find(key);
    if (it == fields_.end()) {
      Fail(LineHere(), "missing field '" + std::string(key) + "'");
      return nullptr;
    }
    return &it->second;
  }

  bool ReadEntryNumber() {
    const Field* f = Require("entry");
    if (!f) return false;
    int n = SmallNumber(f->value);
    if (n < 1 || n > 255) return Fail(f->line, "entry number must be 1 to 255");
    // "12-menu.txt" must hold entry 12. Without a dash the whole name is compared. A directory in
    // the name would be compared too, so the name is expected without one.
    if (SmallNumber(std::string_view(source_.fileName).substr(0, source_.fileName.find('-'))) != n) {
      return Fail(f->line, "the file name does not begin with the entry number " + std::to_string(n));
    }
    entry_->number = n;
    entry_->entryLine = f->line;
    return true;
  }

  bool ReadTable() {
    entry_->isTable = true;
    while (at_ < lines_.size() && IsBlankOrComment(lines_[at_])) {
      entry_->tableComments.emplace_back(lines_[at_++]);
    }
    // The rows end at the first blank line or the end of the file. Comments are accepted above the
    // first row; among the rows a # fails as a bad index.
    for (; at_ < lines_.size() && !lines_[at_].empty(); ++at_) {
      std::string_view line = lines_[at_];
      // "I  CC  MM  use"
      size_t p = 0;
      auto word = [&]() {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        size_t start = p;
        while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
        return line.substr(start, p - start);
      };
      // Each call moves p past one word, so the order of the three matters. "3  4E  70  title"
      // gives 3, 4E and 70 and leaves p before the title. A short line gives empty words, which
      // the check below refuses.
      std::string_view index = word(), colour = word(), mono = word();
      auto byte = [](std::string_view h) {
        return h.size() == 2 && HexDigit(h[0]) >= 0 && HexDigit(h[1]) >= 0 ? HexDigit(h[0]) * 16 + HexDigit(h[1])
                                                                            : -1;
      };
      if (index.size() != 1 || HexDigit(index[0]) < 0 || byte(colour) < 0 || byte(mono) < 0) {
        return Fail(LineHere(), "a table row is: index (one hex digit), colour and mono attributes (two hex digits each), use");
      }
      // The rows must be numbered from 0 without gaps, so the third one has to begin with 2. The
      // limit is tested before row is used to pick the expected digit from a string of 16.
      size_t row = entry_->colour.size();
      if (row == 16) return Fail(LineHere(), "a table has at most 16 rows");
      if (static_cast<size_t>(HexDigit(index[0])) != row) {
        return Fail(LineHere(), "index " + std::string(index) + " out of order: expected " + "0123456789ABCDEF"[row]);
      }
      while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
      entry_->colour.push_back(static_cast<uint8_t>(byte(colour)));
      entry_->mono.push_back(static_cast<uint8_t>(byte(mono)));
      // The rest of the line is taken as it stands, with any spaces inside it or at its end.
      entry_->uses.emplace_back(line.substr(p));
    }
    if (entry_->colour.empty()) return Fail(LineHere(), "the table has no rows");
    return true;
  }

  bool ReadScreenFields() {
    const Field* table = Require("table");
    if (!table) return false;
    const Field* resident = Require("resident");
    if (!resident) return false;
    const Field* size = Require("size");
    if (!size) return false;
    entry_->table = SmallNumber(table->value);
    entry_->tableLine = table->line;
    if (entry_->table < 1 || entry_->table > 255) return Fail(table->line, "table must be an entry number, 1 to 255");
    if (resident->value != "yes" && resident->value != "no") return Fail(resident->line, "resident must be yes or no");
    entry_->resident = resident->value == "yes";
    // The separator is a small x: "80x25" splits into 80 and 25, while "80X25" has none and is
    // refused through -1.
    size_t x = size->value.find('x');
    int w = x == std::string::npos ? -1 : SmallNumber(std::string_view(size->value).substr(0, x));
    int h = x == std::string::npos ? -1 : SmallNumber(std::string_view(size->value).substr(x + 1));
    if (w < 1 || w > 80 || h < 1 || h > 25) return Fail(size->line, "size must be WxH, width 1 to 80, height 1 to 25");
    entry_->width = w;
    entry_->height = h;
    return true;
  }

  // Expects the line "name:" and then height framed rows; gives each row's
  // inside to take, which returns false after reporting.
  template <typename TakeRow>
  bool ReadGrid(std::string_view name, TakeRow take) {
    // A framed line where a heading should be means that the grid before it was too long. This
    // gives a clearer message than a missing heading.
    if (at_ < lines_.size() && !lines_[at_].empty() && lines_[at_][0] == '|') return TooManyRows();
    const std::string heading = std::string(name) + ":";
    if (at_ >= lines_.size()) return Fail(LineHere(), "missing '" + heading + "'");
    if (lines_[at_] != heading) return Fail(LineHere(), "expected '" + heading + "'");
    ++at_;
    // The position moves on after take has returned, so an error inside take names the row being
    // read.
    for (int r = 0; r < entry_->height; ++r, ++at_) {
      std::string_view line = at_ < lines_.size() ? lines_[at_] : std::string_view();
      // A line ending in a colon is taken as the next heading. With size 3x4 and two rows before
      // "attributes:", the message says 2 rows instead of complaining about the frame.
      bool gridOver = at_ >= lines_.size() || line.empty() || line.back() == ':';
      if (gridOver) {
        return Fail(LineHere(), "the " + std::string(name) + " have " + std::to_string(r) + " rows, size says " +
                                    std::to_string(entry_->height));
      }
      // The length test comes first because a lone | is both first and last character, and size()
      // - 2 would then wrap around. A | between the outer two is an ordinary cell.
      if (line.size() < 2 || line[0] != '|' || line.back() != '|') return Fail(LineHere(), "row not framed by |");
      if (!take(r, line.substr(1, line.size() - 2))) return false;
    }
    return true;
  }

  bool RowLengthError(size_t count) {
    return Fail(LineHere(), "row of " + std::to_string(count) + " cells, size says " +
                                std::to_string(entry_->width));
  }

  bool ReadCharacters() {
    return ReadGrid("characters", [this](int, std::string_view inside) {
      size_t pos = 0, count = 0;
      while (pos < inside.size()) {
        // A character may take several bytes, so cells are counted as they are decoded and the
        // byte length of the row is not used.
        long c = DecodeUtf8(inside, &pos);
        ++count;
        // The order counts: the symbol for code 0 is caught first, then control characters, 0x7F
        // and the negative result for bad UTF-8 are refused, and the rest is looked up. A tab is
        // refused here too.
        int b = c == static_cast<long>(kNullSymbol) ? 0
                : c < 0x20 || c == 0x7F                 ? -1
                                                        : UnicodeToCp437(static_cast<char32_t>(c));
        if (b < 0) {
          char code[16];
          std::snprintf(code, sizeof code, c < 0 ? "bad UTF-8" : "U+%04lX", c);
          return Fail(LineHere(), std::string(code) + " in column " + std::to_string(count) +
                                      " is not a code-page-437 character");
        }
        entry_->characters.push_back(static_cast<uint8_t>(b));
      }
      if (count != static_cast<size_t>(entry_->width)) return RowLengthError(count);
      return true;
    });
  }

  bool ReadAttributes() {
    entry_->attributesLine = static_cast<int>(at_ + 2);
    return ReadGrid("attributes", [this](int, std::string_view inside) {
      // Hex digits take one byte each, so here the byte length is the number of cells.
      if (inside.size() != static_cast<size_t>(entry_->width)) return RowLengthError(inside.size());
      for (size_t i = 0; i < inside.size(); ++i) {
        int d = HexDigit(inside[i]);
        if (d < 0) return Fail(LineHere(), "column " + std::to_string(i + 1) + " is not a hex digit");
        entry_->indexes.push_back(static_cast<uint8_t>(d));
      }
      return true;
    });
  }

  bool TooManyRows() { return Fail(LineHere(), "more rows than size says (" + std::to_string(entry_->height) + ")"); }

  bool OnlyBlankLinesLeft() {
    for (; at_ < lines_.size(); ++at_) {
      // Catches extra attribute rows, which no later heading would reveal. A table has no frame,
      // so there a | is just an unexpected line.
      if (!lines_[at_].empty() && lines_[at_][0] == '|' && !entry_->isTable) return TooManyRows();
      if (!lines_[at_].empty()) return Fail(LineHere(), "unexpected line after the end of the entry");
    }
    return true;
  }

  const ScreenSource& source_;
  std::vector<std::string_view> lines_;
  SourceEntry* entry_;
  std::string* error_;
  // Index of the next unread line, counted from 0. It moves forward only.
  size_t at_ = 0;
  // std::less<> lets find take a string_view without building a string first.
  std::map<std::string, Field, std::less<>> fields_;
};

std::string Hex2(uint8_t b) {
  char s[3];
  std::snprintf(s, sizeof s, "%02X", b);
  return s;
}

}  // namespace

bool ParseScreenSource(const ScreenSource& source, SourceEntry* entry, std::string* error) {
  return Parser(source, entry, error).Run();
}

// For a screen, characters and indexes must each hold width * height values, as the loops do not
// check. ParseScreenSource guarantees this when it succeeds.
std::string FormatScreenSource(const SourceEntry& e) {
  std::string out;
  for (const std::string& c : e.comments) out += c + "\n";
  out += "entry: " + std::to_string(e.number) + "\n";
  if (e.isTable) {
    out += "kind: table\n";
    for (const std::string& c : e.tableComments) out += c + "\n";
    for (size_t i = 0; i < e.colour.size(); ++i) {
      out += "0123456789ABCDEF"[i & 15];
      // A mono half shorter than the colour half is filled up with 0x07.
      out += "  " + Hex2(e.colour[i]) + "  " + Hex2(i < e.mono.size() ? e.mono[i] : 0x07);
      if (i < e.uses.size() && !e.uses[i].empty()) out += "  " + e.uses[i];
      out += "\n";
    }
    return out;
  }
  out += "table: " + std::to_string(e.table) + "\n";
  out += std::string("resident: ") + (e.resident ? "yes" : "no") + "\n";
  out += "size: " + std::to_string(e.width) + "x" + std::to_string(e.height) + "\n";
  out += "characters:\n";
  for (int r = 0; r < e.height; ++r) {
    out += "|";
    for (int c = 0; c < e.width; ++c) {
      uint8_t b = e.characters[r * e.width + c];
      // The reverse of the step in ReadCharacters, so code 0 survives being written and read
      // again.
      AppendUtf8(b == 0 ? kNullSymbol : kCp437ToUnicode[b], &out);
    }
    out += "|\n";
  }
  out += "attributes:\n";
  for (int r = 0; r < e.height; ++r) {
    out += "|";
    // The mask keeps the lookup inside the 16 digits; an index above 15 would lose its high bits.
    for (int c = 0; c < e.width; ++c) out += "0123456789ABCDEF"[e.indexes[r * e.width + c] & 15];
    out += "|\n";
  }
  return out;
}

}  // namespace varnelle
