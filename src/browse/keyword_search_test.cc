#include "browse/keyword_search.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Whether the screen at key k shows text on some row.
bool Shows(const BrowseRig& rig, size_t k, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (rig.At(k, row).find(text) != std::string::npos) return true;
  }
  return false;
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
  rig.console.Type({Char('j'), Char('3'), Char('a'), Char('a'), keys::Down, Char('x'), keys::End, Char('3'),
                    Char('_'), keys::Esc});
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
  EXPECT_EQ("Éducation", PickedAt(rig, 7));
  EXPECT_EQ("3D", PickedAt(rig, 8));  // from the last keyword round to the first
  EXPECT_EQ("3D", PickedAt(rig, 9));  // past Z: no keyword starts with it
}

TEST(KeywordPicker, PagingKeysScrollALongIndex) {
  BrowseRig rig;
  for (int i = 10; i < 40; ++i) rig.keywords.AddKeyword("Mot" + std::to_string(i));
  rig.console.Type({keys::PgDn, keys::End, keys::End, keys::Home, keys::Home});
  rig.console.Type({keys::PgDn, keys::Up, keys::End, keys::Down, keys::PgUp, keys::Esc});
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
  // Up on the top row: the keyword above comes onto the page, still on top.
  EXPECT_EQ("Mot23", PickedAt(rig, 7));
  EXPECT_EQ(6, rig.CursorRow(7));
  EXPECT_EQ("Mot36", PickedAt(rig, 8));
  // Down on the last row: the next keyword comes onto the page, on the last row.
  EXPECT_EQ("Mot37", PickedAt(rig, 9));
  EXPECT_EQ(19, rig.CursorRow(9));
  EXPECT_EQ("Mot24", rig.At(9, 6, 51, 5));
  // PgUp: fourteen back, the bar on the same row.
  EXPECT_EQ("Mot23", PickedAt(rig, 10));
  EXPECT_EQ(19, rig.CursorRow(10));
  EXPECT_EQ("Mot10", rig.At(10, 6, 51, 5));
}

TEST(KeywordPicker, AHeadingNeverTakesTheLastRowAlone) {
  BrowseRig rig;
  for (int i = 10; i < 23; ++i) rig.keywords.AddKeyword("A" + std::to_string(i));
  rig.Add("X", "", 0, "B1");
  rig.console.Type({keys::End, keys::Down, keys::Esc});
  KeywordSearch(rig.ctx);
  // Thirteen A keywords fill rows 6 to 18; the B heading would leave its
  // keyword no row, so it waits for the next page.
  EXPECT_EQ("A22", rig.At(0, 18, 51, 3));
  EXPECT_EQ(std::string(33, ' '), rig.At(0, 19, 44, 33));
  EXPECT_EQ("↓ PLUS ↓", rig.At(0, 20, 51, 8));
  EXPECT_EQ("A22", PickedAt(rig, 1));
  EXPECT_EQ("B1", PickedAt(rig, 2));
  EXPECT_EQ("│ B ║", rig.At(2, rig.CursorRow(2), 44, 5));
}

TEST(KeywordPicker, EndShowsTheLastKeywordEvenUnderAHeadingEach) {
  BrowseRig rig;
  for (char c = 'A'; c <= 'J'; ++c) rig.keywords.AddKeyword(std::string(1, c) + "mot");
  rig.Add("X", "", 0, "Amot");
  rig.console.Type({keys::End, keys::End, keys::Esc});
  KeywordSearch(rig.ctx);
  // A heading each: seven keywords a page.
  EXPECT_EQ("Gmot", rig.At(0, 18, 51, 4));
  EXPECT_EQ("Gmot", PickedAt(rig, 1));
  EXPECT_EQ("Jmot", PickedAt(rig, 2));
  EXPECT_EQ(18, rig.CursorRow(2));
  EXPECT_EQ("↑ PLUS ↑", rig.At(2, 5, 51, 8));
  EXPECT_EQ("│ D ║  Dmot", rig.At(2, 6, 44, 11));
  EXPECT_EQ("        ", rig.At(2, 20, 51, 8));
}

TEST(KeywordPicker, F1ShowsItsHelpOverThePicker) {
  KeywordRig rig;
  rig.console.Type({keys::Down, keys::F1, keys::Esc, keys::Esc});
  KeywordSearch(rig.ctx);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_FALSE(Shows(rig, 1, "passer de l'index à la barre du bas"));
  EXPECT_TRUE(Shows(rig, 2, "passer de l'index à la barre du bas"));
  EXPECT_EQ("Arcade", PickedAt(rig, 3));
  EXPECT_EQ(rig.At(1, 6), rig.At(3, 6));
}

TEST(KeywordPicker, AnEmptyIndexShowsAnEmptyPage) {
  BrowseRig rig;
  rig.Scribble();
  rig.console.Type({keys::Down, Char('a'), keys::Enter, keys::F4});
  KeywordPicker picker;
  bool firstTime = true;
  int chosen = 0;
  // Nothing to choose, not even with F4 and no term yet.
  EXPECT_EQ(keys::F4, PickKeyword(rig.ctx, picker, &firstTime, [&](std::string_view, bool*) { ++chosen; }));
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

TEST(KeywordSearch, DelTakesBackTheLastTermAndF8ClearsThemAll) {
  KeywordRig rig;
  // Three terms, then Arcade chosen again: it goes, the terms after it move up.
  rig.console.Type({keys::Enter, keys::Down, keys::Enter, keys::Down, keys::Enter, keys::Up, keys::Enter});
  rig.console.Type({keys::Del, keys::Backspace, keys::Backspace, keys::Enter, keys::F8, keys::Esc});
  KeywordSearch(rig.ctx);
  EXPECT_EQ((Lines{"3D", "Arcade", "Aventure"}), Terms(rig, 5));
  EXPECT_EQ((Lines{"3D", "Aventure"}), Terms(rig, 7));
  EXPECT_EQ((Lines{"3D"}), Terms(rig, 8));
  EXPECT_TRUE(Terms(rig, 9).empty());
  EXPECT_TRUE(Terms(rig, 10).empty());  // nothing left to take back
  EXPECT_EQ((Lines{"Arcade"}), Terms(rig, 11));
  EXPECT_TRUE(Terms(rig, 12).empty());
  EXPECT_EQ(0, rig.ctx.view.terms.termCount);
}

TEST(KeywordSearch, TabAndTheArrowsMoveBetweenThePickerAndTheBar) {
  KeywordRig rig;
  rig.console.Type({keys::Tab, keys::Down, keys::Up, keys::ShiftTab, keys::Tab, keys::ShiftTab, Char('a'),
                    keys::Enter, keys::Esc, Char('r'), keys::Enter});
  KeywordSearch(rig.ctx);
  EXPECT_EQ(0u, rig.console.KeysLeft());  // the search item with no term leaves the screen
  const std::string pickerPrompt = "↑↓ pour choisir un mot-cclé, Enter pour confirmer.";
  const std::string barPrompt = "←→ pour chosir une option, Enter pour confirmer.";
  const std::vector<int> onBar{1, 2, 4, 6, 7};
  for (size_t k = 0; k < 7; ++k) {
    const bool bar = std::find(onBar.begin(), onBar.end(), static_cast<int>(k)) != onBar.end();
    SCOPED_TRACE(k);
    EXPECT_EQ(bar ? 23 : rig.CursorRow(0), rig.CursorRow(k));
    EXPECT_NE(std::string::npos, rig.At(k, 25).find(bar ? barPrompt : pickerPrompt));
  }
  // The bar's first item is the help.
  EXPECT_FALSE(Shows(rig, 7, "passer de l'index à la barre du bas"));
  EXPECT_TRUE(Shows(rig, 8, "passer de l'index à la barre du bas"));
}

TEST(KeywordSearch, EscWhileItSearchesCancelsTheSearch) {
  KeywordRig rig;
  rig.console.Type({keys::Enter, keys::F4, keys::Esc, Char('o'), keys::Esc});
  KeywordSearch(rig.ctx);
  EXPECT_EQ(0u, rig.console.KeysLeft());
  EXPECT_NE(std::string::npos, rig.At(2, 7).find("Recherche de mots-clés..."));
  EXPECT_NE(std::string::npos, rig.At(3, 12).find("Annulation : mots-clés; êtes-vous sûr ?"));
  // Straight back to the keyword screen with the term: no list was shown.
  ASSERT_EQ(5u, rig.Keys());
  EXPECT_NE(std::string::npos, rig.At(4, 3).find("Mot-clé"));
  EXPECT_EQ((Lines{"3D"}), Terms(rig, 4));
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
