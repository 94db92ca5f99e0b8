#include "catalog/record_fields.h"

#include <algorithm>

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

std::string ValueText(const CatalogRecord& record, const RecordField& field) {
  if (field.kind == FieldKind::FieldCategory) return CategoryText(record.category);
  std::string text = RecordText(record, field.element);
  if (field.element == ElementKeywords) {
    // The list's separators print as a comma and a space.
    std::replace(text.begin(), text.end(), static_cast<char>(kNoBreakSpace), ' ');
  }
  return text;
}

bool HasCards(int row) {
  return std::any_of(kRecordFields.begin(), kRecordFields.end(), [row](const RecordField& f) {
    return f.kind == FieldKind::FieldToggle && f.row == row;
  });
}

// The cards of one row, left to right.
std::string CardsOfRow(const CatalogRecord& record, int row) {
  std::vector<RecordField> cards;
  for (const RecordField& f : kRecordFields) {
    if (f.kind == FieldKind::FieldToggle && f.row == row) cards.push_back(f);
  }
  std::sort(cards.begin(), cards.end(), [](const RecordField& a, const RecordField& b) { return a.column < b.column; });
  std::string out;
  for (size_t i = 0; i < cards.size(); ++i) {
    out += CardFlag(record, cards[i].element) ? "_X_ " : "___ ";
    if (i + 1 < cards.size()) {
      out += PadRight(cards[i].label, kCardLabelWidth);
    } else {
      out += cards[i].label;  // the last one is not padded
    }
  }
  return out;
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

std::vector<std::string> RecordFullLayout(const CatalogRecord& record) {
  int first = 255, last = 0;
  for (const RecordField& f : kRecordFields) {
    first = std::min<int>(first, f.row);
    last = std::max<int>(last, f.row);
  }
  std::vector<std::string> lines;
  for (int row = first; row <= last; ++row) {
    auto text = std::find_if(kRecordFields.begin(), kRecordFields.end(), [row](const RecordField& f) {
      return f.row == row && f.kind != FieldKind::FieldToggle;
    });
    std::string line;
    if (text != kRecordFields.end()) {
      line = PadLeft(text->label, kLabelWidth) + std::string(kLabelGap) + ValueText(record, *text);
    }
    if (HasCards(row)) {
      line = PadRight(line, kCardsColumn - 1) + CardsOfRow(record, row);
    } else if (HasCards(row + 1) && !HasCards(row - 1)) {
      line = PadRight(line, kCardsHeadingColumn - 1) + std::string(kCardsHeading);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace varnelle
