// The item chooser: a highlight bar moved over a vertical list of lines
// that the caller has written on the screen (the category menu, the view
// and search commands).
#ifndef VARNELLE_ENTRY_CHOOSE_ITEM_H_
#define VARNELLE_ENTRY_CHOOSE_ITEM_H_

#include <cstdint>
#include <string_view>

#include "platform/key_codes.h"
#include "tui/keyboard.h"
#include "tui/tui.h"

namespace varnelle {

struct ChoiceList {
  int top = 1;           // screen row of item 1; item i is on row top + i - 1
  int column = 1;        // first column of the bar
  int cursorOffset = 0;  // the cursor stands this many columns into the bar
  int width = 1;         // length of the bar
  // One hot key per item; a space marks a gap line that Up and Down pass over.
  std::string_view hotKeys;
  KeyList exitKeys;
  uint8_t highlightAttr = 0x70;
};

// Runs the chooser from *index until a key of exitKeys, left in *key (a
// hot-key letter upper-cased); leaves the highlighted item in *index and the
// screen as the caller drew it. An *index out of range shows the bar on item
// 1 and is left as it was unless a key moves the bar.
void ChooseItem(Tui& tui, const ChoiceList& list, int* index, KeyCode* key);

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_CHOOSE_ITEM_H_
