/*
 * Highlights one search on a screen filled beforehand, then compares it cell by cell with a copy,
 * so that a stray colour or a changed character shows up.
 */
#include "context/highlight_matches.h"

#include <gtest/gtest.h>

#include "support/tui_rig.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

TEST(HighlightMatches, PaintsTheMatchesOnlyAndLeavesTheCharacters) {
  TuiRig rig;
  rig.palette.MainColours[ColourMatch] = 0x30;
  rig.Scribble();
  const Screen before = rig.screen;
  CatalogRecord record;
  record.title = "Banana";
  SearchTerms terms;
  terms.SetText("a");
  HighlightMatches(rig.tui, KindTitles, terms, record);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      // The title starts at column 17 of row 3, so the letters a of Banana fall on 18, 20 and 22.
      bool marked = r == 3 && (c == 18 || c == 20 || c == 22);
      EXPECT_EQ(rig.screen.Attr(r, c), marked ? 0x30 : before.Attr(r, c)) << r << "," << c;
      EXPECT_EQ(rig.screen.Char(r, c), before.Char(r, c));
    }
  }
  HighlightMatches(rig.tui, KindAll, terms, record);
  EXPECT_EQ(rig.screen.Attr(3, 17), before.Attr(3, 17));
}

}  // namespace
}  // namespace varnelle
