// The keyword picker: the keyword index as a scrolling list on the right
// half of the screen, each keyword with its use count under a heading of
// its initial letter; the keyword search takes its terms from it.
#ifndef VARNELLE_BROWSE_KEYWORD_PICKER_H_
#define VARNELLE_BROWSE_KEYWORD_PICKER_H_

#include <array>
#include <functional>
#include <string_view>

#include "catalog/keyword_index.h"
#include "context/context.h"
#include "platform/key_codes.h"
#include "tui/scroll_list.h"

namespace varnelle {

inline constexpr int kPickerPageItems = 14;

// Kept by the caller between calls, so that the list stays where it was;
// set up afresh when the caller passes firstTime.
struct KeywordPicker {
  LinkedScrollList<KeywordNode> list;
  std::array<int, kPickerPageItems> rows{};  // screen row of each item of the page
};

// Called with the highlighted keyword; setting *done ends the picker.
using ChooseKeyword = std::function<void(std::string_view keyword, bool* done)>;

// Runs the picker until Esc, F4, F8, Tab, Shift-Tab, Del, Backspace or a
// choice that sets done, and gives that key (Enter for a choice). F4 first
// chooses the highlighted keyword when the search has no term yet.
KeyCode PickKeyword(Context& ctx, KeywordPicker& picker, bool* firstTime, const ChooseKeyword& onChoose);

// The redraw of the picker's list: applies the paging key, then draws the
// page from top with the letter headings and the PLUS markers.
void DrawPickerPage(Context& ctx, KeywordPicker& picker, KeyCode key);

}  // namespace varnelle

#endif  // VARNELLE_BROWSE_KEYWORD_PICKER_H_
