#include "browse/view_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "support/browse_rig.h"
#include "text/cp437.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

TEST(ViewMenu, RunsItsCommandsAndComesBackOnTheLastItem) {
  BrowseRig rig;
  rig.Add("Alpha");
  rig.console.Type({keys::Enter, keys::Esc,                   // all records by title, then back
                    Char('v'), Char('v'), keys::Enter, keys::Esc,  // by reference
                    Char('r'), keys::Enter, keys::Esc,        // the title search, left at its text
                    Char('q'), keys::Enter});
  EXPECT_EQ(AfterCommand::kRedrawBackground, ViewMenu(rig.ctx));
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_EQ("Alpha", rig.CurrentTitle(1));
  EXPECT_EQ("│  Non Ref. ║", rig.At(5, 6, 4, 13));  // the list by reference
  // While the text is asked, the command's row stays lit.
  const Screen& asking = rig.console.frames.at(8);
  EXPECT_EQ(11, asking.cursorRow);
  EXPECT_EQ(51, asking.cursorCol);
  for (int col = 4; col <= 29; ++col) EXPECT_EQ(rig.palette.MainColours[ColourMenuHighlight], asking.Attr(11, col));
  EXPECT_EQ(20, rig.ctx.remembered.viewMenuItem);

  // The next time the menu opens on Q.
  rig.console.Type(keys::Enter);
  EXPECT_EQ(AfterCommand::kRedrawBackground, ViewMenu(rig.ctx));
}

TEST(ViewMenu, AnEmptyCatalogueHasNothingToShow) {
  BrowseRig rig;
  rig.console.Type({keys::Enter, keys::Space, keys::Esc});
  ViewMenu(rig.ctx);
  EXPECT_NE(std::string::npos, rig.At(1, 12).find("Pas de fiches logiciels à visualiser."));
  EXPECT_NE(std::string::npos, rig.At(1, 13).find("Vous pouvez en créer ou ouvrir un catalogue."));
}

}  // namespace
}  // namespace varnelle
