// What the terminal is sent for the keys a user presses most, on the
// program's own library: a move in the main menu and a turn of a help page.
// Byte counts are exact for a pair of screens, so they are held to a budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/terminal_bytes.h"

namespace varnelle {
namespace {

std::vector<KeyCost> Walk(const std::vector<KeyCode>& lead, const std::vector<KeyCode>& measured) {
  std::string library = BuiltLibrary(VARNELLE_BINARY_DIR);
  EXPECT_FALSE(library.empty()) << "the build makes QUINTAR.TSL beside the program";
  std::vector<KeyCost> costs = CostPerKey(library, lead, measured);
  EXPECT_EQ(costs.size(), measured.size()) << "the program ended before the keys did";
  return costs;
}

std::string RowText(const Screen& s, int row) {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) text.push_back(static_cast<char>(s.Char(row, c)));
  return text;
}

TEST(FrameBytesTest, AMainMenuMove) {
  // Down through all nine items and round to the first again.
  std::vector<KeyCode> downs(9, keys::Down);
  auto steps = Walk({keys::F1}, downs);
  ASSERT_EQ(steps.size(), downs.size());
  std::vector<size_t> bytes;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // Each one unpaints an item and paints the next, about 40 cells; the
    // letters, the SGRs and the moves take 40 bytes or more even where
    // the blanks after the words are erased.
    EXPECT_LE(steps[i].bytes, 67u);
    EXPECT_GE(steps[i].bytes, 40u);
    bytes.push_back(steps[i].bytes);
    const Screen& before = i == 0 ? steps[0].screen : steps[i - 1].screen;
    EXPECT_TRUE(i == 0 || before.cursorRow != steps[i].screen.cursorRow || before.cursorCol != steps[i].screen.cursorCol);
  }
  // 74 before the cursor was saved on the bar and blanks erased.
  std::sort(bytes.begin(), bytes.end());
  EXPECT_LE(bytes[bytes.size() / 2], 64u) << "the median";
  // The first, from "Créer" to "Ouvrir": 97 bytes before SGRs named only
  // what changed and the cursor stayed shown, 70 before the cursor was
  // saved on the bar and the frame went back to it.
  EXPECT_EQ(steps[0].bytes, 61u);
}

TEST(FrameBytesTest, AHelpPageTurn) {
  // F1 leaves the title screen, F1 opens the help of the main menu; then
  // pages 2, 3, back to 1 with the next-page key, and back again.
  auto steps = Walk({keys::F1, keys::F1}, {keys::PgDn, keys::PgDn, keys::PgDn, keys::PgUp, keys::PgUp});
  ASSERT_EQ(steps.size(), 5u);
  // The bytes each turn took when every cell skipped was an absolute move
  // and every attribute a full reset; now at least 30 % fewer, and no more
  // than since runs of blanks are erased or repeated.
  const size_t before[] = {1729, 2069, 1793, 2140, 1779};
  const size_t budget[] = {1115, 1026, 927, 1008, 1070};
  const char* pages[] = {"Page 2 sur 3", "Page 3 sur 3", "Page 1 sur 3", "Page 3 sur 3", "Page 2 sur 3"};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    bool found = false;
    for (int r = 1; r <= kScreenRows && !found; ++r) found = RowText(steps[i].screen, r).find(pages[i]) != std::string::npos;
    EXPECT_TRUE(found) << "the page is not " << pages[i];
    EXPECT_LE(steps[i].bytes * 10, before[i] * 7) << steps[i].bytes << " bytes";
    EXPECT_LE(steps[i].bytes, budget[i]);
  }
}

}  // namespace
}  // namespace varnelle
