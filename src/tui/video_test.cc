/*
 * Checks that text, rectangle, box and image drawing changes exactly the intended cells of an 80
 * by 25 text screen whose rows and columns count from 1. Most tests follow one path: fill a screen
 * with a known pattern, draw on it, then compare it with an untouched copy, so that missing and
 * stray writes both show in the number or list of changed cells. Many coordinates lie off the
 * screen on purpose, because drawing is expected to be cut at the edges. The image tests add a
 * round trip in which a region is saved, overwritten and put back.
 */
#include "tui/video.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace varnelle {
namespace {

// A screen whose every cell is distinct, so that any stray write shows.
Screen Patterned() {
  // The characters are capitals only, so a lowercase letter, digit, '#', blank or box byte counts
  // as a change even where the attribute happens to match. The attribute peaks at 25 * 3 + 80 =
  // 155 and fits its byte. The result is the same on each call, so a fresh Patterned() can stand
  // for the screen before drawing.
  Screen s;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      s.Char(r, c) = static_cast<uint8_t>('A' + (r * 7 + c) % 26);
      s.Attr(r, c) = static_cast<uint8_t>(r * 3 + c);
    }
  }
  return s;
}

// Does no bounds check of its own, so callers keep the n cells from col on the screen. The cast to
// char lets bytes above 0x7F compare equal to literals such as '\xC4'.
std::string Chars(const Screen& s, int row, int col, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(s.Char(row, col + i)));
  return out;
}

// Cells that differ between two screens, as "row,col" strings.
std::vector<std::string> Changed(const Screen& a, const Screen& b) {
  // Goes row by row, then by column, so expected lists must be in that order. A cell is listed
  // once even if both its character and its attribute differ.
  std::vector<std::string> out;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (a.Char(r, c) != b.Char(r, c) || a.Attr(r, c) != b.Attr(r, c)) {
        out.push_back(std::to_string(r) + "," + std::to_string(c));
      }
    }
  }
  return out;
}

TEST(Video, DetectVideoFollowsTheTerminal) {
  VideoState colour = DetectVideo(true), mono = DetectVideo(false);
  // 0xB800 and 0xB000 are the PC's text memory segments for colour and monochrome.
  EXPECT_EQ(colour.segment, 0xB800);
  EXPECT_EQ(colour.AdapterKind, 3);
  EXPECT_FALSE(colour.RetraceWait);
  EXPECT_EQ(mono.segment, 0xB000);
  EXPECT_EQ(mono.AdapterKind, 0);
  EXPECT_FALSE(mono.RetraceWait);
  EXPECT_EQ(mono.columns, 80);
  EXPECT_EQ(mono.rows, 25);
}

TEST(Video, WriteTextWithAndWithoutAttributes) {
  Screen s = Patterned();
  const Screen before = s;
  WriteTextAttr(s, 3, 10, 0x1F, "abc");
  WriteText(s, 4, 10, "xy");
  WriteTextAttr(s, 5, 10, KeepAttribute, "k");
  WriteTextAttr(s, 6, 10, 0x1F, "");
  EXPECT_EQ(Chars(s, 3, 10, 3), "abc");
  for (int c = 10; c < 13; ++c) EXPECT_EQ(s.Attr(3, c), 0x1F);
  EXPECT_EQ(Chars(s, 4, 10, 2), "xy");
  EXPECT_EQ(s.Attr(4, 10), before.Attr(4, 10));
  EXPECT_EQ(s.Attr(5, 10), before.Attr(5, 10));
  // Three cells for "abc", two for "xy", one for "k" and none for the empty text.
  EXPECT_EQ(Changed(before, s).size(), 6u);
}

TEST(Video, TextsAreCutAtTheScreenEdges) {
  Screen s = Patterned();
  const Screen before = s;
  WriteTextAttr(s, 25, 78, 0x70, "abcdef");  // runs past column 80
  WriteText(s, 1, -1, "xyz");                // starts left of column 1
  WriteText(s, 0, 1, "lost");
  WriteText(s, 26, 1, "lost");
  WriteText(s, 1, 81, "lost");
  EXPECT_EQ(Chars(s, 25, 78, 3), "abc");
  // x falls on column -1, y on column 0 and z on column 1: the cut drops leading letters and does
  // not shift the text right.
  EXPECT_EQ(s.Char(1, 1), 'z');
  EXPECT_EQ(Changed(before, s), (std::vector<std::string>{"1,1", "25,78", "25,79", "25,80"}));
}

TEST(Video, WriteCentred) {
  Screen s = Patterned();
  const Screen before = s;
  // (1 + 80 + 1 - 73) div 2 = 4, so the text covers columns 4 to 76; the odd spare column goes to
  // the right side.
  WriteCentred(s, 12, 1, 80, KeepAttribute, std::string(73, 'x'));
  EXPECT_EQ(s.Char(12, 3), before.Char(12, 3));
  EXPECT_EQ(s.Char(12, 4), 'x');
  EXPECT_EQ(s.Char(12, 76), 'x');
  EXPECT_EQ(s.Char(12, 77), before.Char(12, 77));
  EXPECT_EQ(s.Attr(12, 4), before.Attr(12, 4));

  // One letter fewer gives (82 - 72) div 2 = 5, columns 5 to 76, with four free columns on both
  // sides.
  WriteCentred(s, 2, 1, 80, 0x4E, std::string(72, 'y'));
  EXPECT_EQ(s.Char(2, 4), before.Char(2, 4));
  EXPECT_EQ(s.Char(2, 5), 'y');
  EXPECT_EQ(s.Attr(2, 5), 0x4E);
  WriteCentred(s, 3, 10, 20, 0x4E, "abcd");  // (10 + 20 + 1 - 4) div 2 = 13
  EXPECT_EQ(Chars(s, 3, 13, 4), "abcd");

  // Too long for the screen: cut at both edges instead of overrunning.
  Screen t = Patterned();
  // The start is (82 - 90) div 2 = -4, so the text would cover columns -4 to 85, of which 80 are
  // visible.
  WriteCentred(t, 1, 1, 80, 0x07, std::string(90, 'z'));
  EXPECT_EQ(Chars(t, 1, 1, 80), std::string(80, 'z'));
  EXPECT_EQ(Changed(Patterned(), t).size(), 80u);
}

TEST(Video, FillRectAndFillAttr) {
  Screen s = Patterned();
  FillRect(s, 1, 1, 25, 80, 0x07, ' ');
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_TRUE(s.Char(r, c) == ' ' && s.Attr(r, c) == 0x07) << r << "," << c;
  }

  s = Patterned();
  const Screen before = s;
  // Rows 2 and 3, columns 3 to 6; the cell (3,6) checked below is the far corner.
  FillRect(s, 2, 3, 2, 4, KeepAttribute, '#');
  EXPECT_EQ(Changed(before, s).size(), 8u);
  EXPECT_EQ(s.Char(3, 6), '#');
  EXPECT_EQ(s.Attr(3, 6), before.Attr(3, 6));

  // A height of 128 or a width of 200 draws nothing at all, unlike smaller overruns, which are cut
  // to the screen. The last entry has a valid size and is without effect only through its
  // attribute.
  struct NoOp {
    int height, width;
    uint8_t attr;
  } noops[] = {{0, 5, 0x07}, {5, 0, 0x07}, {128, 5, 0x07}, {5, 200, 0x07}, {-1, 5, 0x07}, {5, 5, KeepAttribute}};
  for (const NoOp& n : noops) {
    Screen t = Patterned();
    FillAttr(t, 1, 1, n.height, n.width, n.attr);
    // With KeepAttribute, FillRect would still write its '#', so that entry is for FillAttr alone.
    if (n.attr != KeepAttribute) FillRect(t, 1, 1, n.height, n.width, n.attr, '#');
    EXPECT_TRUE(Changed(Patterned(), t).empty()) << n.height << "x" << n.width;
  }

  // A shadow strip at row + 1, col + width: the characters stay.
  s = Patterned();
  FillAttr(s, 5, 20, 3, 2, 0x08);
  EXPECT_EQ(Changed(before, s).size(), 6u);
  EXPECT_EQ(s.Attr(7, 21), 0x08);
  EXPECT_EQ(s.Char(7, 21), before.Char(7, 21));
}

TEST(Video, RectanglesAreClippedAtTheScreenEdges) {
  // A 78-column box at column 2 casts its shadow on columns 80 and 81.
  Screen s = Patterned();
  FillAttr(s, 24, 80, 3, 2, 0x08);
  EXPECT_EQ(Changed(Patterned(), s), (std::vector<std::string>{"24,80", "25,80"}));
  s = Patterned();
  // Covers rows and columns -1 to 1, which leaves one visible cell.
  FillRect(s, -1, -1, 3, 3, 0x07, '#');
  EXPECT_EQ(Changed(Patterned(), s), (std::vector<std::string>{"1,1"}));
  s = Patterned();
  FillRect(s, 26, 1, 3, 3, 0x07, '#');
  FillAttr(s, 1, 81, 3, 3, 0x07);
  EXPECT_TRUE(Changed(Patterned(), s).empty());
}

TEST(Video, DrawBox) {
  Screen s = Patterned();
  // The first attribute colours the inside, the second the frame.
  DrawBox(s, 11, 1, 4, 80, 0x0F, 0x70, FrameSingle);
  EXPECT_EQ(Chars(s, 11, 1, 80), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(Chars(s, 14, 1, 80), "\xC0" + std::string(78, '\xC4') + "\xD9");
  for (int r = 12; r <= 13; ++r) {
    EXPECT_EQ(Chars(s, r, 1, 80), "\xB3" + std::string(78, ' ') + "\xB3");
    EXPECT_EQ(s.Attr(r, 1), 0x70);
    EXPECT_EQ(s.Attr(r, 80), 0x70);
    for (int c = 2; c <= 79; ++c) ASSERT_EQ(s.Attr(r, c), 0x0F);
  }
  EXPECT_EQ(s.Attr(11, 40), 0x70);
  EXPECT_EQ(Changed(Patterned(), s).size(), 320u);

  // Inner KeepAttribute: the 78 inner cells of rows 12 and 13 stay as they were.
  Screen t = Patterned();
  DrawBox(t, 11, 1, 4, 80, KeepAttribute, 0x70, FrameRaised);
  EXPECT_EQ(Changed(Patterned(), t).size(), 320u - 2 * 78);
  EXPECT_EQ(Chars(t, 11, 1, 2), "\xDA\xC4");
  // FrameRaised mixes line styles: single along the top, double down the right side and along the
  // bottom, with corners that join the two.
  EXPECT_EQ(t.Char(11, 80), 0xB7);
  EXPECT_EQ(t.Char(12, 80), 0xBA);
  EXPECT_EQ(Chars(t, 14, 79, 2), "\xCD\xBC");
  EXPECT_EQ(t.Char(12, 2), Patterned().Char(12, 2));

  // Less than two rows or columns is no box.
  for (auto [height, width] : {std::pair{1, 5}, std::pair{5, 1}}) {
    Screen none = Patterned();
    DrawBox(none, 3, 3, height, width, 0x07, 0x70, FrameDouble);
    EXPECT_TRUE(Changed(Patterned(), none).empty()) << height << "x" << width;
  }

  // Smallest box: corners only.
  Screen u = Patterned();
  DrawBox(u, 1, 1, 2, 2, 0x07, 0x70, FrameDouble);
  EXPECT_EQ(Chars(u, 1, 1, 2), "\xC9\xBB");
  EXPECT_EQ(Chars(u, 2, 1, 2), "\xC8\xBC");
  EXPECT_EQ(Changed(Patterned(), u).size(), 4u);
}

TEST(Video, DrawBoxIsClippedAtTheScreenEdges) {
  Screen s = Patterned();
  DrawBox(s, 23, 75, 5, 10, 0x07, 0x70, FrameSingle);  // rows 23-27, columns 75-84
  // The top right corner belongs on column 84, so the visible row ends in plain line and no corner
  // is pulled in to column 80.
  EXPECT_EQ(Chars(s, 23, 75, 6), "\xDA" + std::string(5, '\xC4'));
  EXPECT_EQ(Chars(s, 24, 75, 6), "\xB3" + std::string(5, ' '));
  EXPECT_EQ(Changed(Patterned(), s).size(), 18u);  // 3 rows x 6 columns
  s = Patterned();
  // The box covers rows and columns 0 to 2: (1,1) is inside, (1,2) right edge, (2,1) bottom edge
  // and (2,2) the corner.
  DrawBox(s, 0, 0, 3, 3, 0x07, 0x70, FrameSingle);  // only its bottom-right part shows
  EXPECT_EQ(Changed(Patterned(), s), (std::vector<std::string>{"1,1", "1,2", "2,1", "2,2"}));
  EXPECT_EQ(s.Char(2, 2), 0xD9);
}

// The character tells the image column and the attribute the image row, so one cell on the screen
// shows which part of the image landed there. Cell counts from 0, the screen from 1.
ScreenImage TenByThree() {
  ScreenImage img;
  img.width = 10;
  img.height = 3;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 10; ++c) {
      img.Cell(r, c)[0] = static_cast<uint8_t>('0' + c);
      img.Cell(r, c)[1] = static_cast<uint8_t>(0x10 + r);
    }
  }
  return img;
}

TEST(Video, PutImageClipsOnFourSides) {
  struct Case {
    int row, col;
    size_t cells;       // how many screen cells change
    int firstRow, firstCol;  // where the image's visible first cell lands
    char firstChar;
  } cases[] = {
      {24, 1, 20, 24, 1, '0'},   {1, 75, 18, 1, 75, '0'}, {1, -2, 21, 1, 1, '3'},
      {-1, 1, 10, 1, 1, '0'},    {26, 1, 0, 0, 0, 0},     {1, 81, 0, 0, 0, 0},
      {1, -9, 0, 0, 0, 0},       {-2, 1, 0, 0, 0, 0},     {10, 10, 30, 10, 10, '0'},
  };
  // At column -2 the image covers columns -2 to 7; seven columns of three rows remain, 21 cells,
  // and the first shows '3'. At row 24 two rows of ten remain, and at column 75 six columns of
  // three rows.
  for (const Case& c : cases) {
    Screen s = Patterned();
    PutImage(s, c.row, c.col, TenByThree());
    EXPECT_EQ(Changed(Patterned(), s).size(), c.cells) << c.row << "," << c.col;
    // Entries with no visible cell hold 0,0 as position, which is not a screen cell and must not
    // be read.
    if (c.cells > 0) {
      EXPECT_EQ(s.Char(c.firstRow, c.firstCol), c.firstChar) << c.row << "," << c.col;
    }
  }
  Screen s = Patterned();
  PutImage(s, -1, 1, TenByThree());
  EXPECT_EQ(s.Attr(1, 1), 0x12);  // the image's third row
}

TEST(Video, PutImageNeverReadsPastItsCells) {
  ScreenImage img;  // a damaged library entry may claim 255 x 255
  img.width = 255;
  img.height = 255;
  img.cells.fill('x');
  Screen s = Patterned();
  // Image row 7 starts at cell 7 * 255 = 1785 and its 80 visible columns end at cell 1864, so it
  // is still drawn.
  PutImage(s, 1, 1, img);
  // Image rows 0-7 lie within its 2000 cells; row 8 would start at cell 2040.
  EXPECT_EQ(s.Char(8, 80), 'x');
  EXPECT_EQ(s.Char(9, 1), Patterned().Char(9, 1));
  EXPECT_EQ(s.Char(25, 80), Patterned().Char(25, 80));
}

TEST(Video, SaveRegionThenPutImageRestores) {
  // A rectangle running past the right or bottom edge (a window's shadow) is
  // saved cut there, and PutImage at the same place restores it exactly; one
  // starting above or left of the screen is saved from its first visible
  // cell, where it is put back.
  struct Case {
    int row, col, height, width;
    int wantWidth, wantHeight, putRow, putCol;
  } cases[] = {
      {5, 10, 6, 30, 30, 6, 5, 10},
      {1, 1, 25, 80, 80, 25, 1, 1},
      {20, 70, 10, 15, 11, 6, 20, 70},
      {-1, 0, 4, 3, 2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    Screen s = Patterned();
    const Screen before = s;
    ScreenImage img;
    // For (20,70) with 10 x 15, columns 70 to 80 and rows 20 to 25 remain: 11 wide, 6 high. For
    // (-1,0) with 4 x 3, rows 1 to 2 and columns 1 to 2 remain.
    SaveRegion(s, c.row, c.col, c.height, c.width, &img);
    EXPECT_EQ(img.width, c.wantWidth) << c.row << "," << c.col;
    EXPECT_EQ(img.height, c.wantHeight) << c.row << "," << c.col;
    EXPECT_EQ(img.Cell(0, 0)[0], before.Char(c.putRow, c.putCol));
    EXPECT_EQ(img.Cell(c.wantHeight - 1, c.wantWidth - 1)[1],
              before.Attr(c.putRow + c.wantHeight - 1, c.putCol + c.wantWidth - 1));
    // Overwrites the original, uncut rectangle, so a visible cell that SaveRegion left out would
    // stay '#' and fail the comparison.
    FillRect(s, c.row, c.col, c.height, c.width, 0x70, '#');
    PutImage(s, c.putRow, c.putCol, img);
    EXPECT_TRUE(Changed(before, s).empty()) << c.row << "," << c.col;
  }

  Screen s = Patterned();
  ScreenImage img;
  // Entirely off the screen, or of no size: an empty image.
  const std::tuple<int, int, int, int> nothing[] = {{26, 1, 2, 2}, {1, 81, 2, 2}, {1, 1, 0, 5},
                                                    {1, 1, 256, 5}, {1, 1, 5, 0},  {1, 1, 5, 256}};
  for (auto [row, col, h, w] : nothing) {
    // Sizes left over from an earlier use must be reset by the call; without this preset, an image
    // that was not touched would pass as empty.
    img.width = img.height = 9;
    SaveRegion(s, row, col, h, w, &img);
    EXPECT_EQ(img.width * img.height, 0) << row << "," << col << " " << h << "x" << w;
  }
}

TEST(Video, RestoreRect) {
  Screen s = Patterned();
  const Screen before = s;
  ScreenImage full;
  // RestoreRect takes from this full-screen image the cells at the rectangle's own place, so the
  // image has to start at (1,1).
  SaveRegion(s, 1, 1, 25, 80, &full);
  struct Case {
    int row, col, height, width;
    size_t cells;
  } cases[] = {
      {5, 5, 2, 3, 6},    {0, 1, 2, 3, 3},   {-1, -1, 3, 3, 1}, {1, 0, 1, 1, 0},   {0, 1, 1, 1, 0},
      {26, 1, 1, 1, 0},   {1, 81, 1, 1, 0},  {24, 79, 5, 5, 4}, {1, 1, 25, 80, 2000},
  };
  for (const Case& c : cases) {
    Screen t;  // blank
    RestoreRect(t, c.row, c.col, c.height, c.width, full);
    // For (24,79) with 5 x 5, two rows of two columns are visible, 4 cells; for (0,1) with 2 x 3
    // only row 1 is, 3 cells.
    EXPECT_EQ(Changed(Screen{}, t).size(), c.cells) << c.row << "," << c.col << " " << c.height << "x" << c.width;
    for (int r = 1; r <= 25; ++r) {
      for (int x = 1; x <= 80; ++x) {
        // A blank screen holds character 0, which the pattern does not use, so a nonzero character
        // marks a restored cell.
        if (t.Char(r, x) != 0) {
          ASSERT_EQ(t.Char(r, x), before.Char(r, x)) << r << "," << x;
        }
      }
    }
  }
}

}  // namespace
}  // namespace varnelle
