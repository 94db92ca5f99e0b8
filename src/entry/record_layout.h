// The record screen's 18 fields: the record's 17 (as the catalogue's table
// places them) and the entry form's command bar, each with the neighbours
// that the arrow keys of the entry form move to.
#ifndef VARNELLE_ENTRY_RECORD_LAYOUT_H_
#define VARNELLE_ENTRY_RECORD_LAYOUT_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "catalog/record_fields.h"
#include "tui/edge_exits.h"

namespace varnelle {

struct LayoutField {
  uint8_t element;  // as RecordField
  uint8_t row;
  uint8_t column;
  uint8_t width;
  FieldKind kind;
  // Field numbers Up, Right, Down, Left (0: none); the form's edge exits.
  EdgeExits neighbours;
  std::string_view label;
};

inline constexpr int kLayoutFieldCount = 18;
inline constexpr int kCommandBarField = 18;

namespace record_layout_internal {
inline constexpr std::array<EdgeExits, kLayoutFieldCount> kNeighbours{{
    {18, 0, 2, 0},  {1, 0, 3, 0},   {2, 0, 4, 0},   {3, 0, 5, 0},   {4, 0, 6, 0},   {5, 0, 7, 0},
    {6, 10, 8, 0},  {7, 10, 9, 12}, {8, 11, 14, 13}, {6, 12, 11, 8}, {10, 13, 14, 9}, {6, 8, 13, 10},
    {12, 9, 14, 11}, {9, 0, 15, 0},  {14, 0, 16, 0}, {15, 0, 17, 0}, {16, 0, 18, 0}, {17, 0, 1, 0},
}};

consteval std::array<LayoutField, kLayoutFieldCount> Build() {
  std::array<LayoutField, kLayoutFieldCount> out{};
  for (int i = 0; i < kRecordFieldCount; ++i) {
    const RecordField& f = kRecordFields[i];
    out[i] = {f.element, f.row, f.column, f.width, f.kind, kNeighbours[i], f.label};
  }
  out[kCommandBarField - 1] = {0, 23, 2, 76, FieldKind::FieldCommandBar, kNeighbours[kCommandBarField - 1], ""};
  return out;
}
}  // namespace record_layout_internal

// Indexed from 0: field f is RecordLayout[f - 1]; see LayoutOf.
inline constexpr std::array<LayoutField, kLayoutFieldCount> RecordLayout = record_layout_internal::Build();

// Field 1 to 18 of the record screen.
constexpr const LayoutField& LayoutOf(int field) { return RecordLayout.at(static_cast<size_t>(field - 1)); }

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_RECORD_LAYOUT_H_
