// Turns video memory into the bytes a terminal needs to show it: only the
// cells changed since the last frame, with the shortest ways there (a move,
// or a few unchanged cells written again), only the parts of the attribute
// that change, and the cursor's place and shape. Colour attributes use the
// 16 ANSI colours; in monochrome they look as on a monochrome adapter.
#ifndef VARNELLE_PLATFORM_FRAME_WRITER_H_
#define VARNELLE_PLATFORM_FRAME_WRITER_H_

#include <array>
#include <cstdint>
#include <string>

#include "platform/cursor_moves.h"
#include "platform/screen.h"

namespace varnelle {

// How the terminal shows the cursor.
enum class CursorLook { kHidden, kUnderline, kBlock };

CursorLook CursorLookOf(uint16_t shape);

class FrameWriter {
 public:
  FrameWriter() { Invalidate(); }

  void SetMonochrome(bool on);
  bool monochrome() const { return monochrome_; }

  // The terminal's contents are unknown (first frame, after a resize or
  // after leaving the screen): the next frame clears it and draws it all.
  void Invalidate();

  // Appends to *out the bytes that turn the last frame into this one.
  void Render(const Screen& screen, std::string* out);

  // Appends rows 1 to lastRow as plain lines for the normal screen, each
  // with its colours and ending in CR LF, with the attributes reset after
  // each row; trailing blanks on black are left out.
  void RenderRows(const Screen& screen, int lastRow, std::string* out) const;

  // The SGR sequence that shows an attribute (in the current mode) from
  // any state the terminal may be in.
  std::string Sgr(uint8_t attr) const;

 private:
  // One terminal look per attribute: colour attributes stand for
  // themselves, monochrome ones are folded to the few looks they have.
  int StyleOf(uint8_t attr) const;
  void AppendCell(uint8_t ch, uint8_t attr, std::string* out) const;
  // The character shown for a cell (a blank for invisible attributes).
  void AppendGlyph(uint8_t ch, uint8_t attr, std::string* out) const;
  size_t GlyphLength(uint8_t ch, uint8_t attr) const;
  // The character a cell shows: a blank for 0 and for invisible cells.
  uint8_t ShownChar(uint8_t ch, uint8_t attr) const;
  std::string SgrOfStyle(int style) const;
  // The shortest SGR from the terminal's current style to another.
  std::string StyleChange(int from, int to) const;
  void ChangeStyle(int to, std::string* out);
  bool CellChanged(const Screen& screen, size_t at) const;
  void DrawRow(const Screen& screen, int row, std::string* out);
  // Takes the cursor, on the row it is drawing, to column col: by a move,
  // or by writing the unchanged cells before it again where that is
  // shorter.
  void ReachColumn(const Screen& screen, int row, int col, std::string* out);
  void DrawCell(const Screen& screen, int row, int col, std::string* out);
  void PlaceCursor(const Screen& screen, std::string* out);

  bool monochrome_ = false;
  bool valid_ = false;  // shown_ and the cursor state below are known
  std::array<uint8_t, kVideoBytes> shown_{};
  int style_ = -1;      // the terminal's current SGR, -1 unknown
  CursorSpot cursor_;   // the terminal's cursor
  int cursorVisible_ = -1;  // 1 shown, 0 hidden, -1 unknown
  int cursorShape_ = -1;    // DECSCUSR number shown, -1 unknown
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_FRAME_WRITER_H_
