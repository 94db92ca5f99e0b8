// What the terminal is sent for each key of a script: the program runs on a
// screen library, every frame it presents goes through a FrameWriter as the
// terminal front sends it, and the bytes are counted key by key.
#ifndef VARNELLE_TESTS_SUPPORT_TERMINAL_BYTES_H_
#define VARNELLE_TESTS_SUPPORT_TERMINAL_BYTES_H_

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/screen.h"

namespace varnelle {

struct KeyCost {
  size_t bytes;   // sent for the key: between it and the next key read
  Screen screen;  // the screen it left
};

// The program's library as the build makes it beside the program; empty
// when it is missing.
std::string BuiltLibrary(const std::string& buildDirectory);

// Runs the program with the library through the keys of `lead`, then those
// of `measured`, then out of it (Esc Esc O); the cost of each key of
// `measured` (fewer when the program ended early).
std::vector<KeyCost> CostPerKey(const std::string& library, const std::vector<KeyCode>& lead,
                                const std::vector<KeyCode>& measured);

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_TERMINAL_BYTES_H_
