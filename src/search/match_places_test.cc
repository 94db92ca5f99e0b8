/*
 * Checks MatchPlaces against hand-counted screen cells: overlapping and case-folded text, the
 * fields each kind covers, and keyword items in term order.
 */
#include "search/match_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnelle {
namespace {

// Fills the terms in the order given, leaving termCount at their number; there must be no more
// words than the array holds.
SearchTerms Terms(std::vector<std::string> words) {
  SearchTerms t;
  for (const std::string& w : words) t.terms[t.termCount++] = w;
  return t;
}

using Places = std::vector<MatchPlace>;

TEST(MatchPlaces, TextSearchesMarkEveryOccurrenceWithoutOverlap) {
  CatalogRecord r;
  r.title = "Banana";
  r.authors = "aaa Banal";
  r.memory = "256K";
  r.description[2] = "ANA";
  // Title row 3, authors row 5, memory row 13, description line 3 row 18;
  // all from column 17.
  EXPECT_EQ(MatchPlaces(KindTitles, Terms({"a"}), r), (Places{{3, 18, 1}, {3, 20, 1}, {3, 22, 1}}));
  EXPECT_EQ(MatchPlaces(KindTitles, Terms({"ANA"}), r), (Places{{3, 18, 3}}));
  // "aaa" holds "aa" at 1 and at 2, but the search resumes at 3, so only the first is marked.
  EXPECT_EQ(MatchPlaces(KindAuthors, Terms({"aa"}), r), (Places{{5, 17, 2}}));
  EXPECT_EQ(MatchPlaces(KindAllFields, Terms({"ana"}), r),
            (Places{{3, 18, 3}, {5, 22, 3}, {18, 17, 3}}));
  EXPECT_EQ(MatchPlaces(KindAllFields, Terms({"256k"}), r), (Places{{13, 17, 4}}));
  EXPECT_TRUE(MatchPlaces(KindAll, Terms({"a"}), r).empty());
  EXPECT_TRUE(MatchPlaces(KindTitles, Terms({""}), r).empty());
}

TEST(MatchPlaces, KeywordSearchMarksTheFirstWholeItemOfEachTerm) {
  CatalogRecord r;
  // The literals are split after \xFF because a hex escape runs on through any hex digits that
  // follow, such as the A of Arcade.
  r.keywords = "Jeux video,\xFF" "Jeux,\xFF" "Arcade,\xFF" "Jeux";
  // "Jeux" stands whole from position 13; "Arcade" from 19; "Cartes" not at all.
  EXPECT_EQ(MatchPlaces(KindKeywords, Terms({"Arcade", "jeux", "Cartes"}), r),
            (Places{{10, 17 + 18, 6}, {10, 17 + 12, 4}}));
}

}  // namespace
}  // namespace varnelle
