#include "browse/keyword_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/keyword_picker.h"
#include "support/browse_rig.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

KeyCode Char(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

using Lines = std::vector<std::string>;

// Columns 44 to 76 of rows first to last at key k, trailing spaces dropped.
Lines Picker(const BrowseRig& rig, size_t k, int first, int last) {
  Lines out;
  for (int row = first; row <= last; ++row) {
    std::string t = rig.At(k, row, 44, 33);
    t.erase(t.find_last_not_of(' ') + 1);
    out.push_back(t);
  }
  return out;
}

// The keyword on the picker's current row at key k.
std::string PickedAt(const BrowseRig& rig, size_t k) {
  std::string t = rig.At(k, rig.CursorRow(k), 51, 20);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The terms panel at key k: rows 6 to 19, column 7, as far as it is filled.
Lines Terms(const BrowseRig& rig, size_t k) {
  Lines out;
  for (int row = 6; row <= 19; ++row) {
    std::string t = rig.At(k, row, 7, 21);
    t.erase(t.find_last_not_of(' ') + 1);
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

struct KeywordRig : BrowseRig {
  KeywordRig() {
    Add("Pinball", "", 0, "3D,\xFF" "Arcade");
    Add("Galaxie", "", 0, "Arcade,\xFF" "Aventure,\xFF" "Jeux");
    Add("Leçons"_cp437, "", 0, "Éducation"_cp437);
    for (int i = 0; i < 300; ++i) keywords.AddKeyword("Jeux");  // as if 300 more records had it
  }
};

TEST(KeywordPicker, LettersDigitsAndCountsUnderTheirHeadings) {
  KeywordRig rig;
  rig.console.Type({Char('j'), Char('3'), Char('a'), Char('a'), keys::Down, Char('x'), keys::Esc});
  KeywordSearch(rig.ctx);
  EXPECT_EQ((Lines{"┌───╖", "│ 3 ║  3D                      1", "├───╢", "│ A ║  Arcade                  2",
                   "╘═══╝  Aventure                1", "┌───╖", "│ J ║  Jeux                  255+",
                   "├───╢", "│ É ║  Éducation               1", "╘═══╝", ""}),
            Picker(rig, 0, 5, 15));
  EXPECT_EQ("        ", rig.At(0, 5, 51, 8));
  EXPECT_EQ("        ", rig.At(0, 20, 51, 8));
  EXPECT_EQ("3D", PickedAt(rig, 0));
  EXPECT_EQ("Jeux", PickedAt(rig, 1));
  EXPECT_EQ("3D", PickedAt(rig, 2));  // no letter: the next keyword with that initial
  EXPECT_EQ("Arcade", PickedAt(rig, 3));
  EXPECT_EQ("Arcade", PickedAt(rig, 4));  // the same letter again scrolls, but all is on the page
  EXPECT_EQ("Aventure", PickedAt(rig, 5));
  EXPECT_EQ("Aventure", PickedAt(rig, 6));  // no keyword starts with X
}

TEST(KeywordPicker, PagingKeysScrollALongIndex) {
  BrowseRig rig;
  for (int i = 10; i < 40; ++i) rig.keywords.AddKeyword("Mot" + std::to_string(i));
  rig.console.Type({keys::PgDn, keys::End, keys::End, keys::Home, keys::Home, keys::Esc});
  rig.Add("X", "", 0, "Mot10");  // the search needs a record; its keyword is already indexed
  KeywordSearch(rig.ctx);
  EXPECT_EQ("↓ PLUS ↓", rig.At(0, 20, 51, 8));
  EXPECT_EQ("Mot23", rig.At(0, 19, 51, 5));  // a heading and fourteen keywords on the first page
  EXPECT_EQ("↑ PLUS ↑", rig.At(1, 5, 51, 8));
  EXPECT_EQ("Mot24", rig.At(1, 6, 51, 5));
  EXPECT_EQ("Mot24", PickedAt(rig, 1));
  EXPECT_EQ("Mot37", PickedAt(rig, 2));
  EXPECT_EQ("Mot39", PickedAt(rig, 3));
  EXPECT_EQ(19, rig.CursorRow(3));
  EXPECT_EQ("        ", rig.At(3, 20, 51, 8));
  EXPECT_EQ("Mot26", PickedAt(rig, 4));
  EXPECT_EQ("Mot10", PickedAt(rig, 5));
  EXPECT_EQ("┌───╖", rig.At(5, 5, 44, 5));
}

TEST(KeywordPicker, AnEmptyIndexShowsAnEmptyPage) {
  BrowseRig rig;
  rig.Scribble();
  rig.console.Type({keys::Down, Char('a'), keys::Enter, keys::Esc});
  KeywordPicker picker;
  bool firstTime = true;
  int chosen = 0;
  EXPECT_EQ(keys::Esc, PickKeyword(rig.ctx, picker, &firstTime, [&](std::string_view, bool*) { ++chosen; }));
  EXPECT_EQ(0, chosen);
  for (int row = 5; row <= 20; ++row) EXPECT_EQ(std::string(33, ' '), rig.At(3, row, 44, 33)) << row;
}

TEST(KeywordSearch, TermsAreToggledAndTheFifteenthIsRefused) {
  BrowseRig rig;
  for (int i = 10; i < 25; ++i) rig.Add("Titre" + std::to_string(i), "", 0, "Mot" + std::to_string(i));
  // Mot10 is chosen and chosen again (dropped), then fourteen keywords.
  rig.console.Type({keys::Enter, keys::Enter});
  for (int i = 0; i < 14; ++i) rig.console.Type({keys::Enter, keys::Down});
  // The last Down is the bar's; Tab goes back to the picker, Down to Mot24.
  rig.console.Type({keys::Tab, keys::Down, keys::Enter, keys::Space, keys::Esc});
  KeywordSearch(rig.ctx);
  EXPECT_EQ((Lines{"Mot10"}), Terms(rig, 1));
  EXPECT_TRUE(Terms(rig, 2).empty());
  // The fourteenth choice fills the panel and moves to the bar, on its first item.
  const size_t full = 2 + 2 * 14 - 1;
  EXPECT_EQ(14u, Terms(rig, full).size());
  EXPECT_EQ("Mot23", Terms(rig, full).back());
  EXPECT_EQ(23, rig.CursorRow(full));
  // Back in the picker, the fifteenth is refused.
  const size_t refused = rig.Keys() - 2;
  EXPECT_NE(std::string::npos, rig.At(refused, 12).find("Vous ne pouvez spécifier que 14 mots-clés en même temps."));
  EXPECT_NE(std::string::npos, rig.At(refused, 13).find("Autres mot-clés, autre recherche..."));
  EXPECT_EQ(14, rig.ctx.view.terms.termCount);
}

TEST(KeywordSearch, F4SearchesTheTermsOrTheHighlightedKeywordAlone) {
  KeywordRig rig;
  // F4 with no term: the highlighted keyword (3D) alone.
  rig.console.Type(keys::F4);
  rig.console.Answer(keys::Esc);  // leaves the browser
  rig.console.Answer(Char('a'));
  rig.console.Answer(keys::Enter);
  rig.console.Answer(keys::F4);
  rig.console.Answer(keys::Esc);
  rig.console.Answer(keys::Esc);
  KeywordSearch(rig.ctx);
  std::string header = rig.At(1, 3);
  EXPECT_NE(std::string::npos, header.find(" Seulement 1 fiche contient un des mots-clés. ")) << header;
  // The same terms when the screen comes back, then Arcade added.
  EXPECT_EQ((Lines{"3D"}), Terms(rig, 2));
  EXPECT_EQ((Lines{"3D", "Arcade"}), Terms(rig, 4));
  header = rig.At(5, 3);
  EXPECT_NE(std::string::npos, header.find(" 2 fiches contenant un des mots-clés. ")) << header;
}

TEST(KeywordSearch, WithoutKeywordsSaysSo) {
  BrowseRig rig;
  rig.Add("Sans mots");
  rig.console.Type(keys::Space);
  KeywordSearch(rig.ctx);
  EXPECT_NE(std::string::npos, rig.At(0, 12).find("Pas de mots-clés indexés pour ce catalogue."));
  EXPECT_EQ(0u, rig.console.KeysLeft());
}

}  // namespace
}  // namespace varnelle
