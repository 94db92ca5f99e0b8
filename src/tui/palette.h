// The attribute bytes that the program's own drawing uses, loaded from the
// screen library's attribute tables 1 to 5 at start-up.
#ifndef VARNELLE_TUI_PALETTE_H_
#define VARNELLE_TUI_PALETTE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnelle {

struct Palette {
  std::array<uint8_t, 14> MainColours{};
  std::array<uint8_t, 4> ListColours{};
  std::array<uint8_t, 4> FormColours{};
  std::array<uint8_t, 4> HelpColours{};
  std::array<uint8_t, 7> ChooserColours{};
};

// What each byte of MainColours colours (4 and 13 are not used).
enum MainColour : size_t {
  ColourMenuItem = 0,       // a menu item, and the one-line choice selector
  ColourMenuHighlight = 1,  // the highlighted item of every menu and selector
  ColourBackground = 2,     // whole-screen clears, the background frame, prompt-line text
  ColourPromptMarked = 3,   // key names in the prompt line
  ColourField = 5,          // an input field at rest
  ColourFieldEdit = 6,      // an input field being edited
  ColourMatch = 7,          // search matches and the selection dialogs' highlighted lines
  ColourToggleOff = 8,      // a card box of the entry form that is off
  ColourFieldMarker = 9,    // the marker cells beside the entry form's current field
  ColourToggleOn = 10,      // a card box that is on
  ColourMessageBox = 11,    // message boxes and the three-line boxes at the foot
  ColourNoticeBox = 12,     // the sorting, catalogue-update and merge notices
};

// ListColours: record list, keyword picker, terms panel.
enum ListColour : size_t {
  ListPlain = 0,      // the list's cells
  ListMarker = 2,     // the "PLUS" markers, the record list's current bar
  ListHighlight = 3,  // the highlighted line
};

// FormColours: the category menus of the entry form.
enum FormColour : size_t {
  FormInside = 0,     // inside of the menu boxes
  FormFrame = 1,      // their frames
  FormChosen = 2,     // the chosen group, kept marked
  FormHighlight = 3,  // the highlighted item
};

// HelpColours: the help viewer's page counter.
enum HelpColour : size_t {
  HelpMarked = 2,
  HelpPlain = 3,
};

// ChooserColours: the catalogue file chooser (indexes 1 to 5 are used).
enum ChooserColour : size_t {
  ChooserField = 1,      // the directory field at rest
  ChooserFieldEdit = 2,  // the directory field being edited
  ChooserLine = 3,       // the list rows
  ChooserHighlight = 4,  // the current row
  ChooserPrompt = 5,     // the row 24 prompt
};

}  // namespace varnelle

#endif  // VARNELLE_TUI_PALETTE_H_
