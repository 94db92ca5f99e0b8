// Message boxes, yes/no questions and progress bars: the short messages,
// waits and confirmations of every command. One box and one bar at a time;
// their state lives in the Tui.
#ifndef VARNELLE_TUI_MESSAGE_BOX_H_
#define VARNELLE_TUI_MESSAGE_BOX_H_

#include <cstdint>
#include <string_view>

#include "tui/tui.h"

namespace varnelle {

// What a box does after drawing itself.
enum MessageBoxMode : int {
  BoxClose = 0,     // closes the box left open by BoxPatience or BoxQuestion
  BoxPatience = 1,  // "Patience !....", left open while the work runs
  BoxAcknowledge = 2,  // beeps, waits for a key, closes
  BoxQuestion = 3,  // "Tapez O ou N:", left open for AskYesNo
  BoxQuietAcknowledge = 5,  // like BoxAcknowledge without the beep
};

// A double-framed box centred from row 10 with one or two centred lines
// (line2 may be empty) and the mode's prompt; it saves what it covers,
// shadow included, and puts it back when it closes. A line longer than the
// widest box's inside is cut there.
void ShowMessageBox(Tui& tui, std::string_view line1, std::string_view line2, int mode,
                    uint8_t attr);

// A box with the question; waits for O or N (either case). True for O.
bool AskYesNo(Tui& tui, std::string_view line1, std::string_view line2, uint8_t attr);

// The question and " (O/N)  " written centred on one row, left there.
bool AskYesNoAt(Tui& tui, int row, std::string_view question);

// Library screen 20 at (row, col) with text centred on its second row and
// a 32-cell bar on its fourth; title names the work in the cancel question.
void OpenProgress(Tui& tui, int row, int col, uint16_t total, std::string_view title,
                  std::string_view text);
// A bar of width cells at (row, col) for total units of work; draws nothing.
void StartProgress(Tui& tui, int row, int col, int width, uint16_t total, std::string_view title);
// Grows the bar to done units and looks at the keyboard: Esc asks whether
// to cancel. True when the user confirmed. The keyboard is looked at (and
// the screen shown) on the first step, when the bar grows, and otherwise
// once in kStepsBetweenLooks units.
inline constexpr int kStepsBetweenLooks = 16;
bool StepProgress(Tui& tui, uint16_t done);

}  // namespace varnelle

#endif  // VARNELLE_TUI_MESSAGE_BOX_H_
