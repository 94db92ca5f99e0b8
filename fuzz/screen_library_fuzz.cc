// A screen library file opened as the program opens QUINTAR.TSL, then every
// entry fetched, drawn and read as an attribute table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/screen.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"
#include "support/memory_dos_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnelle;
  MemoryDosFiles memory;
  memory.SetFile("C:\\QUINTAR.TSL", std::string(reinterpret_cast<const char*>(data), size));
  ScreenLibrary library{memory};
  // No handler: a damaged entry shows as an empty screen instead of a retry.
  if (library.OpenScreenLibrary("QUINTAR.TSL", {}) != 0) return 0;
  Screen screen;
  for (int colour = 0; colour < 2; ++colour) {
    library.ColourDisplay = colour == 0;
    for (int n = 0; n < 256; ++n) {
      ScreenImage image;
      library.FetchScreen(&image, static_cast<uint8_t>(n));
      uint8_t table[16];
      library.FetchAttributeTable(table, static_cast<uint8_t>(n));
    }
    for (int n = 0; n < 256; n += 7) library.ShowScreen(screen, 0, n % 81, static_cast<uint8_t>(n));
    Palette palette;
    library.LoadPalette(&palette);
  }
  return 0;
}
