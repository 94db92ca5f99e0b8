// The value selector: one of a few fixed values turned in place inside a
// one-line field (the card boxes of the entry form, the report dialog's
// choices). Space and Backspace step through the values.
#ifndef VARNELLE_ENTRY_SELECT_VALUE_H_
#define VARNELLE_ENTRY_SELECT_VALUE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/key_codes.h"
#include "tui/edge_exits.h"
#include "tui/keyboard.h"
#include "tui/tui.h"

namespace varnelle {

struct SelectField {
  int row = 1;
  int column = 1;
  int width = 1;
  uint8_t minValue = 0;
  uint8_t maxValue = 0;
  // The text of value v is optionTexts[v - minValue].
  std::span<const std::string_view> optionTexts;
  // A non-zero byte lets that arrow key end the selector.
  EdgeExits edges{0, 0, 0, 0};
  KeyList exitKeys;
  uint8_t normalAttr = 0x07;  // after the selector
  uint8_t editAttr = 0x70;    // while it runs
};

// Runs the selector on *value (set to minValue first when out of range)
// until an exit key or an edge exit, left in *key. *changed is set when
// the value changed and never cleared.
void SelectValue(Tui& tui, const SelectField& field, uint8_t* value, KeyCode* key, bool* changed);

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_SELECT_VALUE_H_
