// Text video primitives: every screen, window, menu and message is drawn
// with these, straight into video memory. Positions are 1-based.
//
// The callers are meant to keep texts within the row and rectangles on the
// screen; when they err, every primitive clips at the screen's edges instead
// of writing outside video memory or outside an image.
#ifndef VARNELLE_TUI_VIDEO_H_
#define VARNELLE_TUI_VIDEO_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace varnelle {

// Given as an attribute: write characters only, leave attributes alone.
inline constexpr uint8_t KeepAttribute = 0x55;

// Nine characters: top-left, top, top-right, left, fill, right,
// bottom-left, bottom, bottom-right.
struct FrameStyle {
  std::array<uint8_t, 9> chars;
};
inline constexpr FrameStyle FrameSingle{{0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9}};
inline constexpr FrameStyle FrameDouble{{0xC9, 0xCD, 0xBB, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC}};
inline constexpr FrameStyle FrameDoubleTop{{0xD5, 0xCD, 0xB8, 0xB3, 0x20, 0xB3, 0xD4, 0xCD, 0xBE}};
inline constexpr FrameStyle FrameRaised{{0xDA, 0xC4, 0xB7, 0xB3, 0x20, 0xBA, 0xD4, 0xCD, 0xBC}};

// A rectangle of cells: width, height, then (character, attribute) pairs
// row by row; 4002 bytes hold a whole screen.
struct ScreenImage {
  uint8_t width = 0;
  uint8_t height = 0;
  std::array<uint8_t, kVideoBytes> cells{};

  uint8_t* Cell(int row, int col) { return &cells[(row * width + col) * 2]; }  // 0-based
  const uint8_t* Cell(int row, int col) const { return &cells[(row * width + col) * 2]; }
};

// Start-up: the adapter as the terminal presents it (colours: VGA at
// 0xB800, kind 3; none: monochrome at 0xB000, kind 0).
VideoState DetectVideo(bool terminalHasColours);

void WriteTextAttr(Screen& screen, int row, int col, uint8_t attr, std::string_view text);
void WriteText(Screen& screen, int row, int col, std::string_view text);
void WriteCentred(Screen& screen, int row, int left, int right, uint8_t attr, std::string_view text);
void FillRect(Screen& screen, int row, int col, int height, int width, uint8_t attr, uint8_t ch);
void FillAttr(Screen& screen, int row, int col, int height, int width, uint8_t attr);
void DrawBox(Screen& screen, int row, int col, int height, int width, uint8_t innerAttr,
             uint8_t frameAttr, const FrameStyle& frame);
void SaveRegion(const Screen& screen, int row, int col, int height, int width, ScreenImage* image);
void PutImage(Screen& screen, int row, int col, const ScreenImage& image);
void RestoreRect(Screen& screen, int row, int col, int height, int width, const ScreenImage& fullImage);

}  // namespace varnelle

#endif  // VARNELLE_TUI_VIDEO_H_
