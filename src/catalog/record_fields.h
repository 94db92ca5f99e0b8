// A record's fields as the record screen shows them, in the screen's order:
// which element each shows, where, how wide, under which label. The record
// screen, the entry form, the searches and the printed layouts all follow
// this one table.
#ifndef VARNELLE_CATALOG_RECORD_FIELDS_H_
#define VARNELLE_CATALOG_RECORD_FIELDS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"
#include "text/cp437.h"

namespace varnelle {

enum class FieldKind : uint8_t {
  FieldText,        // a text element, one line
  FieldToggle,      // a card flag, a one-character box
  FieldCategory,    // the category code, shown as its text
  FieldCommandBar,  // the entry form's command bar, no element of the record
};

// The record's texts in its own order (the file's order).
enum RecordTextElement : uint8_t {
  ElementTitle = 1,
  ElementReference,
  ElementKeywords,
  ElementAuthors,
  ElementPublisher,
  ElementDosVersion,
  ElementMemory,
  ElementHardware,
  ElementDescription1,  // lines 2 to 4 follow
};

struct RecordField {
  // FieldText: the record's k-th text (RecordText); FieldToggle: the card
  // flag 0 to 3 (CardFlag); otherwise not read.
  uint8_t element;
  uint8_t row;  // first cell on the record screen, 1-based
  uint8_t column;
  uint8_t width;
  FieldKind kind;
  std::string_view label;  // empty for description lines 2 to 4
};

inline constexpr int kRecordFieldCount = 17;
inline constexpr int kRecordTextCount = 12;

// Fields 1 to 17 of the record screen (its field 18, the entry form's
// command bar, is no part of the record).
inline constexpr std::array<RecordField, kRecordFieldCount> kRecordFields{{
    {ElementTitle, 3, 17, 60, FieldKind::FieldText, "Titre:"},
    {ElementAuthors, 5, 17, 60, FieldKind::FieldText, "Auteur:"},
    {ElementReference, 6, 17, 60, FieldKind::FieldText, "Référence:"_cp437},
    {ElementPublisher, 7, 17, 60, FieldKind::FieldText, "Editeur:"},
    {0, 9, 17, 60, FieldKind::FieldCategory, "Catégorie:"_cp437},
    {ElementKeywords, 10, 17, 60, FieldKind::FieldText, "Mots-Clés:"_cp437},
    {ElementDosVersion, 12, 17, 32, FieldKind::FieldText, "DOS:"},
    {ElementMemory, 13, 17, 32, FieldKind::FieldText, "Mémoire:"_cp437},
    {ElementHardware, 14, 17, 32, FieldKind::FieldText, "Matériel:"_cp437},
    {0, 13, 56, 1, FieldKind::FieldToggle, "Mono"},
    {1, 14, 56, 1, FieldKind::FieldToggle, "CGA"},
    {2, 13, 67, 1, FieldKind::FieldToggle, "EGA"},
    {3, 14, 67, 1, FieldKind::FieldToggle, "VGA"},
    {ElementDescription1, 16, 17, 60, FieldKind::FieldText, "Description:"},
    {ElementDescription1 + 1, 17, 17, 60, FieldKind::FieldText, ""},
    {ElementDescription1 + 2, 18, 17, 60, FieldKind::FieldText, ""},
    {ElementDescription1 + 3, 19, 17, 60, FieldKind::FieldText, ""},
}};

namespace record_fields_internal {
consteval std::array<RecordField, kRecordTextCount> TextFields() {
  std::array<RecordField, kRecordTextCount> out{};
  size_t n = 0;
  for (const RecordField& f : kRecordFields) {
    if (f.kind == FieldKind::FieldText) out.at(n++) = f;
  }
  if (n != out.size()) throw "the record screen holds twelve texts";
  return out;
}
}  // namespace record_fields_internal

// The twelve FieldText fields of kRecordFields, in the same order.
inline constexpr std::array<RecordField, kRecordTextCount> kRecordTextFields =
    record_fields_internal::TextFields();

// Text element 1 to 12 (RecordTextElement). Any other number gives the
// title.
std::string& RecordText(CatalogRecord& record, int element);
const std::string& RecordText(const CatalogRecord& record, int element);

// Card flag 0 to 3: cardMono, cardCga, cardEga, cardVga. Any other number
// gives cardMono.
bool& CardFlag(CatalogRecord& record, int flag);
bool CardFlag(const CatalogRecord& record, int flag);

// The record in the full printed layout: one line per row of the record
// screen that holds a field, an empty line where the screen leaves a row
// free; labels right-aligned in 12 columns so that values start in column
// 15, and the card marks ("_X_" or "___") with their labels in the
// columns beside the requirements. Texts are never cut.
std::vector<std::string> RecordFullLayout(const CatalogRecord& record);

// Line 0 to kFullLayoutLines - 1 of that layout appended to *to, where
// the line's columns count from: a report writes the lines of thousands of
// records straight into its output, not into a string each.
inline constexpr int kFullLayoutLines = 17;
void AppendFullLayoutLine(const CatalogRecord& record, int line, std::string* to);
// The same written at to, which has room for FullLayoutLineMost bytes;
// gives where the line ends. No line outside 0 to kFullLayoutLines - 1.
size_t FullLayoutLineMost(const CatalogRecord& record, int line);
// The most bytes all the lines of the record take together.
size_t FullLayoutMost(const CatalogRecord& record);
char* WriteFullLayoutLine(const CatalogRecord& record, int line, char* to);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_RECORD_FIELDS_H_
