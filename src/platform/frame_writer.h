// Turns video memory into the bytes a terminal needs to show it: only the
// cells changed since the last frame, with the shortest ways there (a move,
// a few unchanged cells written again, or going back to the cursor saved
// with DECSC), only the parts of the attribute that change, and the
// cursor's place and shape. Of a few ways to order and save, the shortest
// is sent. Colour attributes use the 16 ANSI colours; in monochrome they
// look as on a monochrome adapter.
#ifndef VARNELLE_PLATFORM_FRAME_WRITER_H_
#define VARNELLE_PLATFORM_FRAME_WRITER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
  // What the terminal holds besides its cells.
  struct TerminalState {
    CursorSpot cursor;
    int style = -1;     // its current SGR, -1 unknown
    CursorSpot saved;   // what DECSC saved: the cell, row 0 if not known,
    int savedStyle = -1;  // and the SGR with it
  };
  // The changed cells of a row near enough to each other to be drawn in
  // one go: the unit that the ways of drawing put in order.
  struct Span {
    int row, first, last;
  };
  // The bytes of one way of drawing a frame, and the terminal after them.
  struct Pass {
    TerminalState terminal;
    std::string out;
    CursorSpot saveAt;  // DECSC just before this cell is drawn; row 0: none
    size_t ending = 0;  // the bytes at the end that take the cursor to its place
  };

  // One terminal look per attribute: colour attributes stand for
  // themselves, monochrome ones are folded to the few looks they have.
  int StyleOf(uint8_t attr) const;
  // The character shown for a cell (a blank for invisible attributes).
  void AppendGlyph(uint8_t ch, uint8_t attr, std::string* out) const;
  size_t GlyphLength(uint8_t ch, uint8_t attr) const;
  // The character a cell shows: a blank for 0 and for invisible cells.
  uint8_t ShownChar(uint8_t ch, uint8_t attr) const;
  std::string SgrOfStyle(int style) const;
  // The shortest SGR from the terminal's current style to another.
  std::string StyleChange(int from, int to) const;
  bool CellChanged(const Screen& screen, size_t at) const;
  // Fills changed_ and spans_ for a new frame.
  void FindChanges(const Screen& screen);
  bool Changed(int row, int col) const { return changed_[Screen::Offset(row, col) / 2]; }
  // The bytes that take the cursor to (row, col) with the given style
  // next: a move from where it is, or DECRC and a move from the saved
  // cell. *restore says whether DECRC is the shorter.
  size_t MoveCost(const TerminalState& t, int row, int col, int style, bool* restore) const;
  // Sends that move, DECRC first when *restore said so.
  void MoveTo(int row, int col, bool restore, Pass* pass) const;
  // Whether an erase (ECH, which fills with the current background) can
  // stand for blanks in this style.
  bool Erasable(int style) const;
  // How many cells from col on an erase would clear: blanks in the style
  // of the first, up to the last changed one, short of the cursor's cell;
  // 0 when the first is no such blank.
  int ErasableBlanks(const Screen& screen, const Span& span, int col, CursorSpot cursorAt) const;
  // Erases that many blanks from the cursor, in their style, when that and
  // the move from there to next (row 0: none) is shorter than writing
  // them; false, sending nothing, when it is not.
  bool EraseBlanks(int blanks, int style, CursorSpot next, int nextStyle, Pass* pass) const;
  // After the cell at col is drawn, repeats it (REP) over the cells after
  // it that look the same, where that is shorter than writing them; the
  // number of cells repeated.
  int RepeatCell(const Screen& screen, const Span& span, int col, Pass* pass) const;
  // Takes the cursor to the cell it draws next: by a move, or, along the
  // row, by writing the unchanged cells before it again where that is
  // shorter.
  void ReachColumn(const Screen& screen, int row, int col, Pass* pass) const;
  // Writes the cell the cursor is on, after its SGR, and after the DECSC
  // when the pass saves the cursor there.
  void DrawCell(const Screen& screen, int row, int col, Pass* pass) const;
  // Draws the spans in the order given, then takes the cursor to cursorAt
  // (row 0: it stays hidden).
  Pass Draw(const Screen& screen, const std::vector<Span>& order, const TerminalState& from, CursorSpot cursorAt,
            bool saveAtCursor) const;

  bool monochrome_ = false;
  bool valid_ = false;  // shown_ and the terminal state below are known
  std::array<uint8_t, kVideoBytes> shown_{};
  TerminalState terminal_;
  // What differs in the frame being rendered: the cells of the rows that
  // differ (the other rows keep what an earlier frame left, and are not
  // read), and the spans top down.
  std::array<bool, kScreenRows * kScreenColumns> changed_{};
  std::vector<Span> spans_;
  int cursorVisible_ = -1;  // 1 shown, 0 hidden, -1 unknown
  int cursorShape_ = -1;    // DECSCUSR number shown, -1 unknown
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_FRAME_WRITER_H_
