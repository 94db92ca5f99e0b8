/*
 * Packs a screen into two size bytes, attribute runs and character tokens, and unpacks it again.
 * No token count is stored: each pass ends once width times height cells are covered, so both
 * functions must agree on every token's layout. Decoding fills the attribute bytes first, then the
 * characters, and may leave the image partly written when it returns 0.
 */
#include "tui/stored_screen.h"

#include <algorithm>

namespace varnelle {

size_t DecodeStoredScreen(std::span<const uint8_t> stored, ScreenImage* image) {
  if (stored.size() < 2) return 0;
  const int width = stored[0];
  const int height = stored[1];
  if (width < 1 || width > kScreenColumns || height < 1 || height > kScreenRows) return 0;
  const size_t cells = static_cast<size_t>(width) * height;
  image->width = static_cast<uint8_t>(width);
  image->height = static_cast<uint8_t>(height);

  size_t p = 2;
  for (size_t i = 0; i < cells;) {
    if (p + 2 > stored.size()) return 0;
    const uint8_t a = stored[p];
    const uint8_t b = stored[p + 1];
    p += 2;
    // The high nibble of b extends the count to 12 bits: 0x2C and 0x13 mean 44 + 256 = 300 cells
    // of index 3.
    const size_t count = a + 256u * (b >> 4);
    const size_t end = std::min(cells, i + count);
    for (; i < end; ++i) image->cells[i * 2 + 1] = b & 0x0F;
  }
  for (size_t i = 0; i < cells;) {
    if (p >= stored.size()) return 0;
    const uint8_t c = stored[p++];
    // A nonzero byte is one literal character; 0 introduces a count and a character.
    if (c != 0) {
      image->cells[i++ * 2] = c;
      continue;
    }
    if (p + 2 > stored.size()) return 0;
    const size_t count = stored[p];
    const uint8_t ch = stored[p + 1];
    p += 2;
    const size_t end = std::min(cells, i + count);
    for (; i < end; ++i) image->cells[i * 2] = ch;
  }
  return p;
}

void EncodeStoredScreen(int width, int height, std::span<const uint8_t> characters,
                        std::span<const uint8_t> indexes, std::vector<uint8_t>* out) {
  const size_t cells = static_cast<size_t>(width) * height;
  out->push_back(static_cast<uint8_t>(width));
  out->push_back(static_cast<uint8_t>(height));
  for (size_t i = 0; i < cells;) {
    size_t run = 1;
    while (i + run < cells && run < kMaxAttributeRun && indexes[i + run] == indexes[i]) ++run;
    out->push_back(static_cast<uint8_t>(run & 0xFF));
    out->push_back(static_cast<uint8_t>(((run >> 8) << 4) | (indexes[i] & 0x0F)));
    i += run;
  }
  for (size_t i = 0; i < cells;) {
    const uint8_t c = characters[i];
    size_t run = 1;
    while (i + run < cells && run < kMaxCharacterRun && characters[i + run] == c) ++run;
    // The escape takes three bytes, so a run of two is shorter as literals. Code 0 cannot be a
    // literal, since it would read as an escape.
    if (run >= 3 || c == 0) {
      out->insert(out->end(), {0, static_cast<uint8_t>(run), c});
    } else {
      out->insert(out->end(), run, c);
    }
    i += run;
  }
}

}  // namespace varnelle
