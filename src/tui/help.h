// Help: the multi-page viewer, the single help page and the prompt line at
// the foot of most screens. Help puts the screen and the cursor back
// exactly as they were, so it opens over any screen or window.
#ifndef VARNELLE_TUI_HELP_H_
#define VARNELLE_TUI_HELP_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "tui/tui.h"

namespace varnelle {

// The library entries of one screen's help, in reading order.
using HelpPages = std::span<const uint8_t>;

// The viewer with its page counter and its "PSQ" bar (also PgUp, PgDn and
// Esc); runs until Esc or "Q".
void ShowHelp(Tui& tui, HelpPages pages);

// One help page shown until any key.
void ShowHelpPage(Tui& tui, uint8_t page);

// Clears the row from col to column 79 and writes text there; each 0x02
// switches between the plain and the marked colour (key names).
void WriteStatusLine(Tui& tui, int row, int col, std::string_view text);

}  // namespace varnelle

#endif  // VARNELLE_TUI_HELP_H_
