/*
 * Pins down how a typed keyword list becomes its stored form, how a whole keyword is found in one,
 * and how a list is split. Tables of cases drive the first two. Expected lists are joined with the
 * separator constant the code itself writes, and accented text is in code page 437.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/keyword_index.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

// A code-page-437 literal as a string (built through a call: clang 14
// crashes on a std::string made straight from the literal).
std::string Str(std::string_view text) { return std::string(text); }

std::string Joined(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::string_view w : words) {
    // Tests out, not the position, so an empty first word would get no separator.
    if (!out.empty()) out += KeywordSeparator;
    out += w;
  }
  return out;
}

TEST(KeywordList, Normalise) {
  const std::string k20(20, 'k'), k21(21, 'k');
  struct Case {
    std::string typed;
    int code;
    std::string result;  // the list afterwards
  };
  // The last row stops at its third keyword, where the total is already over, so the overlong
  // fourth is never measured.
  const Case cases[] = {
      {Str("jeux,, Stratégie ,  ,Arcade"_cp437), 0, Joined({"jeux", "Stratégie"_cp437, "Arcade"})},
      {"", 0, ""},
      {" , ,, ", 0, ""},
      {"\xFF,\xFF", 0, ""},
      {Joined({"Jeux", "Arcade"}), 0, Joined({"Jeux", "Arcade"})},
      {"a, a", 0, Joined({"a", "a"})},
      {"Jeux Arcade", 0, "Jeux Arcade"},
      {k20, 0, k20},
      {"Jeux, " + k21, KeywordTooLong, "Jeux, " + k21},
      {k20 + "," + k20 + "," + k20, KeywordListTooLong, k20 + "," + k20 + "," + k20},
      // Each keyword's own length is checked before the total.
      {k20 + "," + k20 + "," + k21, KeywordTooLong, k20 + "," + k20 + "," + k21},
      {k20 + "," + k20 + "," + k20 + "," + k21, KeywordListTooLong,
       k20 + "," + k20 + "," + k20 + "," + k21},
  };
  for (const Case& c : cases) {
    std::string list = c.typed;
    EXPECT_EQ(NormaliseKeywordList(&list), c.code) << Cp437ToUtf8(c.typed);
    // For a refused list, result repeats typed: a failure must leave the caller's string
    // untouched.
    EXPECT_EQ(list, c.result) << Cp437ToUtf8(c.typed);
  }
  std::string list = Str("jeux,, Stratégie ,  ,Arcade"_cp437);
  NormaliseKeywordList(&list);
  // 4 + 2 + 9 + 2 + 6: é is one byte here, and each separator takes two.
  EXPECT_EQ(list.size(), 23u);

  // The longest list that fits is 60 characters; one more is refused.
  std::string fits = Joined({k20, k20, "abcdefghijklmnop"});
  EXPECT_EQ(fits.size(), 60u);
  std::string copy = fits;
  EXPECT_EQ(NormaliseKeywordList(&copy), 0);
  copy = fits + "q";
  // Two keywords and a separator make 42; 17 more is 59, over the limit of 58 that leaves room for
  // a separator.
  EXPECT_EQ(NormaliseKeywordList(&copy), KeywordListTooLong);
}

TEST(KeywordList, FindWholeItem) {
  struct Case {
    std::string list;
    std::string keyword;
    int position;
  };
  // In the first row the match at 1 fails because x follows it, and the search resumes at 4 and
  // finds 7. A plain space before a match does not start an item.
  const Case cases[] = {
      {Joined({"Jeux", "Jeu"}), "Jeu", 7},
      {"Jeux", "Jeu", 0},
      {Joined({"Jeux", "Jeu"}), "JEUX", 1},
      {"Jeux, Jeu", "Jeu", 0},
      {Joined({"Arcade", "Jeu", "Jeux"}), "jeux", 14},
      {Joined({"xJeu", "Jeu"}), "Jeu", 7},
      {Str("Éducation"_cp437), Str("éducation"_cp437), 0},
      {"", "Jeu", 0},
      {"Jeu", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindKeywordInList(c.list, c.keyword), c.position) << Cp437ToUtf8(c.list) << " / " << c.keyword;
  }
}

TEST(KeywordList, Split) {
  using Words = std::vector<std::string_view>;
  // The result holds views, so the joined temporary must last through the comparison; keeping the
  // words in a variable would leave them dangling.
  EXPECT_EQ(SplitKeywordList(Joined({"Jeux", "Arcade"})), (Words{"Jeux", "Arcade"}));
  EXPECT_EQ(SplitKeywordList("a,,b  ,c"), (Words{"a", "b  ", "c"}));
  EXPECT_EQ(SplitKeywordList("Jeux, Arcade"), (Words{"Jeux", " Arcade"}));
  EXPECT_EQ(SplitKeywordList(",\xFF"), Words{});
  EXPECT_EQ(SplitKeywordList(""), Words{});
}

}  // namespace
}  // namespace varnelle
