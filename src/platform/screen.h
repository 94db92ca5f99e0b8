// The PC's text display as the program sees it: 80 x 25 cells of video
// memory, the hardware cursor and the facts about the adapter.
#ifndef VARNELLE_PLATFORM_SCREEN_H_
#define VARNELLE_PLATFORM_SCREEN_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnelle {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr size_t kVideoBytes = kScreenColumns * kScreenRows * 2;

// Filled once at start-up from the terminal.
struct VideoState {
  uint16_t segment = 0xB800;  // 0xB800 colour, 0xB000 monochrome
  uint8_t columns = kScreenColumns;
  uint8_t rows = kScreenRows;
  bool RetraceWait = false;  // a flag only: a terminal has no retrace
  uint8_t AdapterKind = 3;   // 0 monochrome, 1 CGA, 2 EGA, 3 VGA
};

// Cursor shapes: start scan line in the high byte, end line in the low byte.
inline constexpr uint16_t kCursorUnderline = 0x0607;
inline constexpr uint16_t kCursorInsertBlock = 0x000E;
inline constexpr uint16_t kCursorHidden = 0x2000;

struct Screen {
  // Two bytes per cell, character (code page 437) then attribute; the cell
  // at (row, col), both 1-based, lies at ((row - 1) * 80 + col - 1) * 2.
  std::array<uint8_t, kVideoBytes> memory{};
  VideoState video;
  uint8_t cursorRow = 1;  // 1-based
  uint8_t cursorCol = 1;
  uint16_t cursorShape = kCursorUnderline;

  static constexpr size_t Offset(int row, int col) {
    return static_cast<size_t>(((row - 1) * kScreenColumns + (col - 1)) * 2);
  }
  uint8_t& Char(int row, int col) { return memory[Offset(row, col)]; }
  uint8_t& Attr(int row, int col) { return memory[Offset(row, col) + 1]; }
  uint8_t Char(int row, int col) const { return memory[Offset(row, col)]; }
  uint8_t Attr(int row, int col) const { return memory[Offset(row, col) + 1]; }
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_SCREEN_H_
