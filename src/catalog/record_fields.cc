#include "catalog/record_fields.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "text/cp437.h"
#include "text/strings.h"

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
  }
  return rows;
}

constexpr std::array<LayoutRow, kFullLayoutLines> kLayoutRows = LayoutRows();

void AppendValue(const CatalogRecord& record, const RecordField& field, std::string* line) {
  if (field.kind == FieldKind::FieldCategory) {
    std::string_view group, name;
    if (CategoryNames(record.category, &group, &name)) line->append(group).append(kCategorySeparator).append(name);
    return;
  }
  const size_t from = line->size();
  line->append(RecordText(record, field.element));
  if (field.element == ElementKeywords) {
    // The list's separators print as a comma and a space.
    std::replace(line->begin() + static_cast<std::ptrdiff_t>(from), line->end(), static_cast<char>(kNoBreakSpace),
                 ' ');
  }
}

// The cards of one row, left to right; the last label is not padded.
void AppendCards(const CatalogRecord& record, const LayoutRow& row, std::string* line) {
  for (int i = 0; i < row.cardCount; ++i) {
    const RecordField& card = kRecordFields[static_cast<size_t>(row.cards[static_cast<size_t>(i)])];
    line->append(CardFlag(record, card.element) ? "_X_ " : "___ ");
    const size_t labelStart = line->size();
    line->append(card.label);
    if (i + 1 < row.cardCount) PadWith(line, ' ', static_cast<int>(labelStart) + kCardLabelWidth);
  }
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

void FillRecordFullLayout(const CatalogRecord& record, FullLayoutLines* lines) {
  for (size_t i = 0; i < kLayoutRows.size(); ++i) {
    const LayoutRow& row = kLayoutRows[i];
    std::string& line = (*lines)[i];
    line.clear();
    if (row.text >= 0) {
      const RecordField& field = kRecordFields[static_cast<size_t>(row.text)];
      PadWith(&line, ' ', kLabelWidth - static_cast<int>(field.label.size()));
      line.append(field.label).append(kLabelGap);
      AppendValue(record, field, &line);
    }
    if (row.cardCount > 0) {
      PadWith(&line, ' ', kCardsColumn - 1);
      AppendCards(record, row, &line);
    } else if (row.cardsHeading) {
      PadWith(&line, ' ', kCardsHeadingColumn - 1);
      line.append(kCardsHeading);
    }
  }
}

std::vector<std::string> RecordFullLayout(const CatalogRecord& record) {
  FullLayoutLines lines;
  FillRecordFullLayout(record, &lines);
  return std::vector<std::string>(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

}  // namespace varnelle
