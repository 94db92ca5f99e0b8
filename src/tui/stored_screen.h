// The compressed form in which the screen library stores a screen: width,
// height, attribute runs of table indexes, then character tokens with a
// run escape. Shared by the loader and the library compiler.
#ifndef VARNELLE_TUI_STORED_SCREEN_H_
#define VARNELLE_TUI_STORED_SCREEN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tui/video.h"

namespace varnelle {

inline constexpr int kMaxAttributeRun = 4095;
inline constexpr int kMaxCharacterRun = 255;

// Decodes a stored screen into image, leaving in each cell's attribute byte
// the cell's table index (0 to 15). Returns the number of stored bytes the
// screen takes, or 0 when it is damaged: a size out of range or tokens that
// run past the end of stored. Runs longer than the cells left are clipped.
size_t DecodeStoredScreen(std::span<const uint8_t> stored, ScreenImage* image);

// Appends the stored form of a width x height screen given as one character
// and one table index (0 to 15) per cell, row by row. Attribute runs are
// split at 4095 cells, character runs at 255; runs of three or more equal
// characters, and every code 0, use the escape.
void EncodeStoredScreen(int width, int height, std::span<const uint8_t> characters,
                        std::span<const uint8_t> indexes, std::vector<uint8_t>* out);

}  // namespace varnelle

#endif  // VARNELLE_TUI_STORED_SCREEN_H_
