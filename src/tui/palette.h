// The attribute bytes that the program's own drawing uses, loaded from the
// screen library's attribute tables 1 to 5 at start-up.
#ifndef VARNELLE_TUI_PALETTE_H_
#define VARNELLE_TUI_PALETTE_H_

#include <array>
#include <cstdint>

namespace varnelle {

struct Palette {
  std::array<uint8_t, 14> MainColours{};
  std::array<uint8_t, 4> ListColours{};
  std::array<uint8_t, 4> FormColours{};
  std::array<uint8_t, 4> HelpColours{};
  std::array<uint8_t, 7> ChooserColours{};
};

}  // namespace varnelle

#endif  // VARNELLE_TUI_PALETTE_H_
