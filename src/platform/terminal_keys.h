// What the terminal's terminfo description says: its colours and the key
// sequences it names, for terminals whose keys differ from the xterm forms
// the parser knows. The only unit that includes the terminfo header, whose
// macros clash with ordinary names.
#ifndef VARNELLE_PLATFORM_TERMINAL_KEYS_H_
#define VARNELLE_PLATFORM_TERMINAL_KEYS_H_

#include <string>
#include <utility>
#include <vector>

#include "platform/key_codes.h"

namespace varnelle {

// Loads the terminfo description of $TERM once per process (the library
// keeps it); false when there is none.
bool LoadTerminalDescription(int fd);

// The terminal's number of colours, -1 when it does not say.
int TerminalColours();

// Sequence and key of every capability the current terminal defines as an
// escape sequence; empty without a description.
std::vector<std::pair<std::string, KeyCode>> TerminfoKeySequences();

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_TERMINAL_KEYS_H_
