#include "tui/video.h"

#include <algorithm>

namespace varnelle {

namespace {

// The part of the screen the primitives may touch: what the adapter reports,
// never more than video memory holds.
int Columns(const Screen& screen) { return std::min<int>(screen.video.columns, kScreenColumns); }
int Rows(const Screen& screen) { return std::min<int>(screen.video.rows, kScreenRows); }

// A rectangle clipped to the screen; empty when nothing of it is on it.
struct Clip {
  int top, left, bottom, right;  // inclusive, 1-based
  bool empty() const { return top > bottom || left > right; }
};

Clip ClipRect(const Screen& screen, int row, int col, int height, int width) {
  return Clip{std::max(row, 1), std::max(col, 1), std::min(row + height - 1, Rows(screen)),
              std::min(col + width - 1, Columns(screen))};
}

// Rectangle counts are 1 to 127; anything else draws nothing.
bool CountOk(int n) { return n >= 1 && n <= 127; }

void WriteRun(Screen& screen, int row, int col, std::string_view text, bool withAttr, uint8_t attr) {
  if (row < 1 || row > Rows(screen)) return;
  int columns = Columns(screen);
  for (size_t i = 0; i < text.size(); ++i) {
    long c = col + static_cast<long>(i);
    if (c > columns) break;
    if (c < 1) continue;
    screen.Char(row, static_cast<int>(c)) = static_cast<uint8_t>(text[i]);
    if (withAttr) screen.Attr(row, static_cast<int>(c)) = attr;
  }
}

}  // namespace

VideoState DetectVideo(bool terminalHasColours) {
  VideoState v;
  v.columns = kScreenColumns;
  v.rows = kScreenRows;
  v.RetraceWait = false;
  if (terminalHasColours) {
    v.segment = 0xB800;
    v.AdapterKind = 3;
  } else {
    v.segment = 0xB000;
    v.AdapterKind = 0;
  }
  return v;
}

void WriteTextAttr(Screen& screen, int row, int col, uint8_t attr, std::string_view text) {
  WriteRun(screen, row, col, text, attr != KeepAttribute, attr);
}

void WriteText(Screen& screen, int row, int col, std::string_view text) {
  WriteRun(screen, row, col, text, false, 0);
}

void WriteCentred(Screen& screen, int row, int left, int right, uint8_t attr, std::string_view text) {
  // Truncating division, as the column arithmetic always had.
  int n = static_cast<int>(std::min<size_t>(text.size(), 255));
  WriteTextAttr(screen, row, (left + right + 1 - n) / 2, attr, text.substr(0, n));
}

void FillRect(Screen& screen, int row, int col, int height, int width, uint8_t attr, uint8_t ch) {
  if (!CountOk(height) || !CountOk(width)) return;
  Clip c = ClipRect(screen, row, col, height, width);
  if (c.empty()) return;
  for (int r = c.top; r <= c.bottom; ++r) {
    for (int x = c.left; x <= c.right; ++x) {
      screen.Char(r, x) = ch;
      if (attr != KeepAttribute) screen.Attr(r, x) = attr;
    }
  }
}

void FillAttr(Screen& screen, int row, int col, int height, int width, uint8_t attr) {
  if (attr == KeepAttribute || !CountOk(height) || !CountOk(width)) return;
  Clip c = ClipRect(screen, row, col, height, width);
  if (c.empty()) return;
  for (int r = c.top; r <= c.bottom; ++r) {
    for (int x = c.left; x <= c.right; ++x) screen.Attr(r, x) = attr;
  }
}

void DrawBox(Screen& screen, int row, int col, int height, int width, uint8_t innerAttr,
             uint8_t frameAttr, const FrameStyle& frame) {
  if (height < 2 || width < 2) return;
  int rows = Rows(screen), columns = Columns(screen);
  // Only rows on the screen reach it (line checks its row).
  auto put = [&](int r, int x, uint8_t ch, uint8_t attr) {
    if (x < 1 || x > columns) return;
    screen.Char(r, x) = ch;
    screen.Attr(r, x) = attr;
  };
  // One frame row: left character, a run of the middle one, right character.
  auto line = [&](int r, int first) {
    if (r < 1 || r > rows) return;
    put(r, col, frame.chars[first], frameAttr);
    bool inside = first == 3;
    if (!inside || innerAttr != KeepAttribute) {
      uint8_t attr = inside ? innerAttr : frameAttr;
      int from = std::max(col + 1, 1), to = std::min(col + width - 2, columns);
      for (int x = from; x <= to; ++x) put(r, x, frame.chars[first + 1], attr);
    }
    put(r, col + width - 1, frame.chars[first + 2], frameAttr);
  };
  line(row, 0);
  for (int r = std::max(row + 1, 1); r <= std::min(row + height - 2, rows); ++r) line(r, 3);
  line(row + height - 1, 6);
}

// The image holds the part of the rectangle that lies on the screen: a
// rectangle that runs past the right or bottom edge is saved cut there, so
// that PutImage at the same place restores it exactly. One that starts above
// or left of the screen is saved from the first visible cell on, which is
// where PutImage must put it back.
void SaveRegion(const Screen& screen, int row, int col, int height, int width, ScreenImage* image) {
  image->width = 0;
  image->height = 0;
  if (height < 1 || height > 255 || width < 1 || width > 255) return;
  Clip c = ClipRect(screen, row, col, height, width);
  if (c.empty()) return;
  image->width = static_cast<uint8_t>(c.right - c.left + 1);
  image->height = static_cast<uint8_t>(c.bottom - c.top + 1);
  for (int r = c.top; r <= c.bottom; ++r) {
    for (int x = c.left; x <= c.right; ++x) {
      uint8_t* cell = image->Cell(r - c.top, x - c.left);
      cell[0] = screen.Char(r, x);
      cell[1] = screen.Attr(r, x);
    }
  }
}

void PutImage(Screen& screen, int row, int col, const ScreenImage& image) {
  int w = image.width, h = image.height;
  int rows = Rows(screen), columns = Columns(screen);
  if (col > columns || col + w - 1 < 1 || row > rows || row + h - 1 < 1) return;
  // A damaged image may claim more cells than it has room for: those are
  // never read.
  const int capacity = static_cast<int>(image.cells.size() / 2);
  for (int ir = std::max(0, 1 - row); ir < h && row + ir <= rows; ++ir) {
    for (int ic = std::max(0, 1 - col); ic < w && col + ic <= columns; ++ic) {
      if (ir * w + ic >= capacity) return;
      const uint8_t* cell = image.Cell(ir, ic);
      screen.Char(row + ir, col + ic) = cell[0];
      screen.Attr(row + ir, col + ic) = cell[1];
    }
  }
}

void RestoreRect(Screen& screen, int row, int col, int height, int width, const ScreenImage& fullImage) {
  int rows = Rows(screen), columns = Columns(screen);
  if (row > rows || col > columns) return;
  if (row < 1) {
    height -= 1 - row;
    row = 1;
  }
  if (col < 1) {
    width -= 1 - col;
    col = 1;
  }
  if (height < 1 || width < 1) return;
  int bottom = std::min(row + height - 1, rows), right = std::min(col + width - 1, columns);
  for (int r = row; r <= bottom; ++r) {
    for (int x = col; x <= right; ++x) {
      // The full image's rows are as wide as the screen's.
      const uint8_t* cell = &fullImage.cells[Screen::Offset(r, x)];
      screen.Char(r, x) = cell[0];
      screen.Attr(r, x) = cell[1];
    }
  }
}

}  // namespace varnelle
