// The record screen (library screen 14): the values of one record written
// into the places of the record layout. The browser and the entry form
// show records through it, so viewing and editing look alike.
#ifndef VARNELLE_ENTRY_RECORD_DISPLAY_H_
#define VARNELLE_ENTRY_RECORD_DISPLAY_H_

#include <array>
#include <string_view>

#include "catalog/record.h"
#include "tui/tui.h"

namespace varnelle {

// The one-character texts of a card box: a space for false, a diamond for
// true.
inline constexpr std::array<std::string_view, 2> ToggleMarks{" ", "\x04"};

// Writes fields 1 to 17 of the record onto the record screen, which must
// already be on the display: texts (never cut) in MainColours[5], the card
// boxes in index 8 or, when ticked, 10, and the category's text without
// touching the attributes the screen or the form gave it.
void ShowRecord(Tui& tui, const CatalogRecord& record);

// The category's text padded to the category field, characters only.
void ShowCategory(Tui& tui, uint16_t category);

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_RECORD_DISPLAY_H_
