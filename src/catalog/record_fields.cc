#include "catalog/record_fields.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/cp437.h"

namespace varnelle {
namespace {

// The full layout: labels right-aligned in 12 columns and two spaces; the
// card marks from column 53, each mark, a space and its label in 7; their
// heading from column 50 on the line above.
constexpr int kLabelWidth = 12;
constexpr std::string_view kLabelGap = "  ";
constexpr int kValueColumn = 15;
// The values start in the column after the label and its gap.
static_assert(kLabelWidth + static_cast<int>(kLabelGap.size()) + 1 == kValueColumn);
constexpr int kCardsColumn = 53;
constexpr int kCardsHeadingColumn = 50;
constexpr int kCardLabelWidth = 7;
constexpr std::string_view kCardsHeading = "Cartes graphiques possibles";
constexpr uint8_t kNoBreakSpace = 0xFF;

// What each line of the full layout holds, worked out once from the
// screen's table: the text field of its row, and the cards beside it or
// their heading above them.
struct LayoutRow {
  int text = -1;  // index in kRecordFields; -1 for none
  bool cardsHeading = false;
  int cardCount = 0;
  std::array<int, kRecordFieldCount> cards{};  // indexes in kRecordFields, left to right
  // The text's label right-aligned and the gap after it.
  std::array<char, 32> prefix{};
  size_t prefixSize = 0;
  // The most the line takes after its value: padding and the cards or
  // their heading.
  size_t tailMost = 0;
};

consteval bool HasCards(int row) {
  for (const RecordField& f : kRecordFields) {
    if (f.kind == FieldKind::FieldToggle && f.row == row) return true;
  }
  return false;
}

consteval int FirstRow() {
  int first = 255;
  for (const RecordField& f : kRecordFields) first = std::min<int>(first, f.row);
  return first;
}

consteval std::array<LayoutRow, kFullLayoutLines> LayoutRows() {
  int last = 0;
  for (const RecordField& f : kRecordFields) last = std::max<int>(last, f.row);
  if (last - FirstRow() + 1 != kFullLayoutLines) throw "the full layout has a line per row of the record screen";
  std::array<LayoutRow, kFullLayoutLines> rows{};
  for (int i = 0; i < kFullLayoutLines; ++i) {
    const int row = FirstRow() + i;
    LayoutRow& out = rows.at(static_cast<size_t>(i));
    for (int f = 0; f < kRecordFieldCount; ++f) {
      const RecordField& field = kRecordFields.at(static_cast<size_t>(f));
      if (field.row != row) continue;
      if (field.kind == FieldKind::FieldToggle) {
        // In order of their columns.
        int at = out.cardCount++;
        while (at > 0 && kRecordFields.at(static_cast<size_t>(out.cards.at(static_cast<size_t>(at - 1)))).column >
                             field.column) {
          out.cards.at(static_cast<size_t>(at)) = out.cards.at(static_cast<size_t>(at - 1));
          --at;
        }
        out.cards.at(static_cast<size_t>(at)) = f;
      } else if (out.text < 0) {
        out.text = f;
      }
    }
    out.cardsHeading = out.cardCount == 0 && HasCards(row + 1) && !HasCards(row - 1);
    if (out.text >= 0) {
      const std::string_view label = kRecordFields.at(static_cast<size_t>(out.text)).label;
      const size_t pad = label.size() < kLabelWidth ? kLabelWidth - label.size() : 0;
      if (pad + label.size() + kLabelGap.size() > out.prefix.size()) throw "a label longer than the layout holds";
      for (size_t c = 0; c < pad; ++c) out.prefix.at(out.prefixSize++) = ' ';
      for (char c : label) out.prefix.at(out.prefixSize++) = c;
      for (char c : kLabelGap) out.prefix.at(out.prefixSize++) = c;
    }
    if (out.cardCount > 0) {
      out.tailMost = kCardsColumn - 1;
      for (int c = 0; c < out.cardCount; ++c) {
        const size_t label = kRecordFields.at(static_cast<size_t>(out.cards.at(static_cast<size_t>(c)))).label.size();
        out.tailMost += 4 + std::max<size_t>(label, kCardLabelWidth);
      }
    } else if (out.cardsHeading) {
      out.tailMost = kCardsHeadingColumn - 1 + kCardsHeading.size();
    }
  }
  return rows;
}

constexpr std::array<LayoutRow, kFullLayoutLines> kLayoutRows = LayoutRows();

// What the lines take besides their values. Each value stands on one line
// at most, so that this and every text of the record bound the whole.
consteval size_t FixedMost() {
  size_t most = 0;
  std::array<int, kRecordFieldCount> shown{};
  for (const LayoutRow& row : kLayoutRows) {
    most += row.prefixSize + row.tailMost;
    if (row.text >= 0 && ++shown.at(static_cast<size_t>(row.text)) > 1) throw "a field shown twice";
  }
  return most;
}
constexpr size_t kFixedMost = FixedMost();

char* Put(char* to, std::string_view text) {
  if (!text.empty()) std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

// Spaces up to width characters from the line's start.
char* PadFrom(char* start, char* to, size_t width) {
  if (to >= start + width) return to;
  std::memset(to, ' ', static_cast<size_t>(start + width - to));
  return start + width;
}

// The length of CategoryText(category), without making it.
size_t CategoryTextSize(uint16_t category) {
  std::string_view group, name;
  return CategoryNames(category, &group, &name) ? group.size() + kCategorySeparator.size() + name.size() : 0;
}

size_t ValueSize(const CatalogRecord& record, const RecordField& field) {
  if (field.kind != FieldKind::FieldCategory) return RecordText(record, field.element).size();
  return CategoryTextSize(record.category);
}

char* PutValue(const CatalogRecord& record, const RecordField& field, char* to) {
  if (field.kind == FieldKind::FieldCategory) {
    std::string_view group, name;
    if (CategoryNames(record.category, &group, &name)) to = Put(Put(Put(to, group), kCategorySeparator), name);
    return to;
  }
  const std::string& text = RecordText(record, field.element);
  if (field.element != ElementKeywords) return Put(to, text);
  // The list's separators print as a comma and a space.
  for (char c : text) *to++ = c == static_cast<char>(kNoBreakSpace) ? ' ' : c;
  return to;
}

// The cards of one row, left to right; the last label is not padded.
char* PutCards(const CatalogRecord& record, const LayoutRow& row, char* to) {
  for (int i = 0; i < row.cardCount; ++i) {
    const RecordField& card = kRecordFields[static_cast<size_t>(row.cards[static_cast<size_t>(i)])];
    to = Put(to, CardFlag(record, card.element) ? "_X_ " : "___ ");
    char* const label = to;
    to = Put(to, card.label);
    if (i + 1 < row.cardCount) to = PadFrom(label, to, kCardLabelWidth);
  }
  return to;
}

}  // namespace

std::string& RecordText(CatalogRecord& record, int element) {
  switch (element) {
    case ElementReference: return record.reference;
    case ElementKeywords: return record.keywords;
    case ElementAuthors: return record.authors;
    case ElementPublisher: return record.publisher;
    case ElementDosVersion: return record.dosVersion;
    case ElementMemory: return record.memory;
    case ElementHardware: return record.hardware;
    case ElementDescription1:
    case ElementDescription1 + 1:
    case ElementDescription1 + 2:
    case ElementDescription1 + 3: return record.description[static_cast<size_t>(element - ElementDescription1)];
    default: return record.title;
  }
}

const std::string& RecordText(const CatalogRecord& record, int element) {
  return RecordText(const_cast<CatalogRecord&>(record), element);
}

bool& CardFlag(CatalogRecord& record, int flag) {
  switch (flag) {
    case 1: return record.cardCga;
    case 2: return record.cardEga;
    case 3: return record.cardVga;
    default: return record.cardMono;
  }
}

bool CardFlag(const CatalogRecord& record, int flag) { return CardFlag(const_cast<CatalogRecord&>(record), flag); }

size_t FullLayoutLineMost(const CatalogRecord& record, int line) {
  if (line < 0 || line >= kFullLayoutLines) return 0;
  const LayoutRow& row = kLayoutRows[static_cast<size_t>(line)];
  const size_t value = row.text >= 0 ? ValueSize(record, kRecordFields[static_cast<size_t>(row.text)]) : 0;
  return row.prefixSize + value + row.tailMost;
}

size_t FullLayoutMost(const CatalogRecord& record) {
  size_t most = kFixedMost;
  for (const RecordField& field : kRecordTextFields) most += RecordText(record, field.element).size();
  return most + CategoryTextSize(record.category);
}

char* WriteFullLayoutLine(const CatalogRecord& record, int line, char* to) {
  if (line < 0 || line >= kFullLayoutLines) return to;
  const LayoutRow& row = kLayoutRows[static_cast<size_t>(line)];
  char* const start = to;
  if (row.text >= 0) {
    to = Put(to, std::string_view(row.prefix.data(), row.prefixSize));
    to = PutValue(record, kRecordFields[static_cast<size_t>(row.text)], to);
  }
  if (row.cardCount > 0) {
    to = PutCards(record, row, PadFrom(start, to, kCardsColumn - 1));
  } else if (row.cardsHeading) {
    to = Put(PadFrom(start, to, kCardsHeadingColumn - 1), kCardsHeading);
  }
  return to;
}

void AppendFullLayoutLine(const CatalogRecord& record, int line, std::string* to) {
  const size_t from = to->size();
  to->resize(from + FullLayoutLineMost(record, line));
  const char* end = WriteFullLayoutLine(record, line, to->data() + from);
  to->resize(static_cast<size_t>(end - to->data()));
}

std::vector<std::string> RecordFullLayout(const CatalogRecord& record) {
  std::vector<std::string> lines(kFullLayoutLines);
  for (int i = 0; i < kFullLayoutLines; ++i) AppendFullLayoutLine(record, i, &lines[static_cast<size_t>(i)]);
  return lines;
}

}  // namespace varnelle
