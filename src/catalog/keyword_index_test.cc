/*
 * Exercises the keyword index, changed word by word or list by list, and the builder that makes
 * the same index in one go. Small helpers flatten the chain into pairs of spelling and count,
 * check its links, order and letter entries, and add up the bytes of its nodes. The tests compare
 * those with literal expectations, a map used as a model, or a second index filled another way. A
 * heap that counts what it has handed out runs through them, so a node lost or released twice
 * shows up as a wrong total.
 */
#include "catalog/keyword_index.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog/keyword_index_builder.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {
namespace {

// A code-page-437 literal as a string (built through a call: clang 14
// crashes on a std::string made straight from the literal).
std::string Str(std::string_view text) { return std::string(text); }

using Entries = std::vector<std::pair<std::string, int>>;

// The pairs come in chain order, so comparing two results checks the order as well as the
// spellings and counts.
Entries Contents(const KeywordIndex& index) {
  Entries out;
  for (const KeywordNode* n = index.firstKeyword; n; n = n->next) {
    out.emplace_back(std::string(n->keyword()), n->useCount);
  }
  return out;
}

// Gives 0 to 25 for a word starting with A-Z in either case, -1 for any other first byte, such as
// the digit of "3D". The word must not be empty, as its first byte is read unchecked.
int Initial(std::string_view word) {
  uint8_t c = UpCase(static_cast<uint8_t>(word[0]));
  return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

// Worked out from the chain alone, apart from the heap's own count, so that the two can be
// compared.
size_t NodeBytes(const KeywordIndex& index) {
  size_t total = 0;
  for (const KeywordNode* n = index.firstKeyword; n; n = n->next) {
    total += offsetof(KeywordNode, text) + n->length;
  }
  return total;
}

// The chain is doubly linked and strictly ascending, every count is at least
// one, and each letter entry is the first node of its letter.
testing::AssertionResult SoundIndex(const KeywordIndex& index) {
  std::array<const KeywordNode*, 26> firstOfLetter{};
  const KeywordNode* prev = nullptr;
  for (const KeywordNode* n = index.firstKeyword; n; prev = n, n = n->next) {
    if (n->prev != prev) return testing::AssertionFailure() << "bad prev link at " << n->keyword();
    if (n->useCount == 0) return testing::AssertionFailure() << "count 0 at " << n->keyword();
    // Must come before Initial below, which reads the first character.
    if (n->length == 0 || n->length > kMaxKeywordLength) return testing::AssertionFailure() << "bad length";
    // Equal neighbours fail too, so a keyword held in two nodes is caught here.
    if (prev && CompareText(prev->keyword(), n->keyword(), 1, 1, 255) >= 0) {
      return testing::AssertionFailure() << "out of order: " << prev->keyword() << " / " << n->keyword();
    }
    int letter = Initial(n->keyword());
    if (letter >= 0 && !firstOfLetter[letter]) firstOfLetter[letter] = n;
  }
  // After the walk prev is the last node, or null for an empty chain, where lastKeyword must then
  // be null as well.
  if (index.lastKeyword != prev) return testing::AssertionFailure() << "bad last keyword";
  for (int l = 0; l < 26; ++l) {
    // Letters with no node are compared too: their entry must be null, not left pointing at a
    // removed node.
    if (index.keywordsByLetter[l] != firstOfLetter[l]) {
      return testing::AssertionFailure() << "bad entry for letter " << static_cast<char>('A' + l);
    }
  }
  return testing::AssertionSuccess();
}

class KeywordIndexTest : public testing::Test {
 protected:
  // Declared before the index, so it is destroyed after it: the index's destructor still releases
  // its nodes through this heap.
  Heap heap_;
  KeywordIndex index_{heap_};
};

TEST_F(KeywordIndexTest, FirstSpellingKeptAndCounted) {
  index_.UpdateKeywordIndex("", "JEUX");
  index_.UpdateKeywordIndex("", "Jeux");
  EXPECT_EQ(Contents(index_), (Entries{{"JEUX", 2}}));
  EXPECT_TRUE(SoundIndex(index_));
  // Found whatever the case of A-Z: the count goes from 2 to 1, and the next removal frees the
  // node.
  index_.RemoveKeyword("jeux");
  EXPECT_EQ(Contents(index_), (Entries{{"JEUX", 1}}));
  index_.RemoveKeyword("JeuX");
  EXPECT_FALSE(index_.HasKeywords());
  EXPECT_EQ(heap_.Used(), 0);
}

TEST_F(KeywordIndexTest, CountSticksAt255) {
  for (int i = 0; i < 300; ++i) index_.AddKeyword("Arcade");
  EXPECT_EQ(Contents(index_), (Entries{{"Arcade", 255}}));
  // Had the count gone on past 255 or come down again, 300 removals after 300 uses would have
  // emptied the index.
  for (int i = 0; i < 300; ++i) index_.RemoveKeyword("Arcade");
  EXPECT_EQ(Contents(index_), (Entries{{"Arcade", 255}}));
}

TEST_F(KeywordIndexTest, LetterEntryClearedOrMoved) {
  index_.AddKeyword("Jeux");
  index_.AddKeyword("Karaté"_cp437);
  index_.AddKeyword("Kermesse");
  index_.AddKeyword("Logique");
  ASSERT_EQ(index_.keywordsByLetter['K' - 'A']->keyword(), "Karaté"_cp437);
  index_.RemoveKeyword("karaté"_cp437);
  // Stops the test here if the entry is null, as the next line reads through it.
  ASSERT_NE(index_.keywordsByLetter['K' - 'A'], nullptr);
  EXPECT_EQ(index_.keywordsByLetter['K' - 'A']->keyword(), "Kermesse");
  EXPECT_TRUE(SoundIndex(index_));
  index_.RemoveKeyword("Kermesse");
  EXPECT_EQ(index_.keywordsByLetter['K' - 'A'], nullptr);
  EXPECT_TRUE(SoundIndex(index_));
  EXPECT_EQ(Contents(index_), (Entries{{"Jeux", 1}, {"Logique", 1}}));
}

TEST_F(KeywordIndexTest, OtherInitialsSortByCodeWithoutLetterEntry) {
  for (std::string_view w : {"zzz"_cp437, "Éducation"_cp437, "abc"_cp437, "3D"_cp437, "Zèbre"_cp437}) {
    index_.AddKeyword(w);
  }
  // The order is by byte value: "zzz" precedes "Zèbre" because z (0x7A) is below è (0x8A), and É
  // (0x90) comes after the plain letters.
  EXPECT_EQ(Contents(index_), (Entries{{"3D", 1},
                                       {"abc", 1},
                                       {"zzz", 1},
                                       {Str("Zèbre"_cp437), 1},
                                       {Str("Éducation"_cp437), 1}}));
  EXPECT_TRUE(SoundIndex(index_));
  EXPECT_EQ(index_.keywordsByLetter['E' - 'A'], nullptr);
  // These two are the first and last of the chain, so both of its ends have to move, with no
  // letter entry involved.
  index_.RemoveKeyword("3D");
  index_.RemoveKeyword("Éducation"_cp437);
  EXPECT_EQ(Contents(index_).size(), 3u);
  EXPECT_TRUE(SoundIndex(index_));
}

TEST_F(KeywordIndexTest, ChangedListMovesOnlyTheDifference) {
  // The literal is split because a hex escape takes in every hex digit after it: "\xFFB" would be
  // read as one character.
  index_.UpdateKeywordIndex("", "A,\xFF" "B");
  index_.UpdateKeywordIndex("", "B");
  index_.UpdateKeywordIndex("A,\xFF" "B", "B,\xFF" "C");
  EXPECT_EQ(Contents(index_), (Entries{{"B", 2}, {"C", 1}}));
  // A keyword kept, and one listed twice, in a list not yet normalised.
  index_.UpdateKeywordIndex("B,\xFF" "C", "C,B,B");
  // B had 2 uses, loses the one of the old list and gains the two of the new: 3. C is in both
  // lists and stays at 1.
  EXPECT_EQ(Contents(index_), (Entries{{"B", 3}, {"C", 1}}));
  index_.UpdateKeywordIndex("C,B,B", "");
  index_.UpdateKeywordIndex("B", "");
  EXPECT_FALSE(index_.HasKeywords());
  EXPECT_EQ(heap_.Used(), 0);
}

TEST_F(KeywordIndexTest, WordsCutToTwentyAndNothingForAbsentOrEmpty) {
  const std::string longWord(25, 'w');
  index_.AddKeyword(longWord);
  index_.AddKeyword("");
  EXPECT_EQ(Contents(index_), (Entries{{std::string(20, 'w'), 1}}));
  index_.RemoveKeyword("absent");
  index_.RemoveKeyword("");
  index_.RemoveKeyword("3D");
  EXPECT_EQ(Contents(index_).size(), 1u);
  // The word to remove is cut to twenty as well, so 22 letters still find the node stored from 25.
  index_.RemoveKeyword(std::string(22, 'w'));
  EXPECT_FALSE(index_.HasKeywords());
}

TEST_F(KeywordIndexTest, NodesSizedToTheirTextAndAccounted) {
  index_.AddKeyword("a");
  index_.AddKeyword("Stratégie"_cp437);
  // Each é is one byte in code page 437, so the texts take 1 and 9. With 8-byte pointers the text
  // starts at offset 18, which makes 46 in all.
  EXPECT_EQ(heap_.Used(), static_cast<int64_t>(2 * offsetof(KeywordNode, text) + 1 + 9));
  EXPECT_EQ(heap_.Used(), static_cast<int64_t>(NodeBytes(index_)));

  // A node that the heap cannot hold is not added, and nothing breaks.
  heap_.SetBudget(heap_.Used() + offsetof(KeywordNode, text) + 3);
  // One byte more than the budget leaves, so it is refused; "abc" then fits exactly.
  index_.AddKeyword("abcd");
  index_.AddKeyword("abc");
  EXPECT_EQ(Contents(index_), (Entries{{"a", 1}, {"abc", 1}, {Str("Stratégie"_cp437), 1}}));
  EXPECT_TRUE(SoundIndex(index_));
  index_.AddKeyword("a");  // a further use needs no memory
  EXPECT_EQ(Contents(index_)[0].second, 2);

  index_.ReleaseKeywordIndex();
  EXPECT_EQ(heap_.Used(), 0);
  EXPECT_FALSE(index_.HasKeywords());
  EXPECT_TRUE(SoundIndex(index_));
}

TEST_F(KeywordIndexTest, ClearForgetsWithoutReleasing) {
  index_.AddKeyword("Jeux");
  index_.AddKeyword("Arcade");
  // Kept because clearing drops the index's own pointers, and the nodes still have to be released
  // at the end.
  KeywordNode* first = index_.firstKeyword;
  int64_t used = heap_.Used();
  index_.ClearKeywordIndex();
  EXPECT_FALSE(index_.HasKeywords());
  EXPECT_EQ(index_.lastKeyword, nullptr);
  EXPECT_EQ(index_.keywordsByLetter['A' - 'A'], nullptr);
  EXPECT_EQ(heap_.Used(), used);
  index_.firstKeyword = first;  // hand the nodes back so that they are released
  index_.ReleaseKeywordIndex();
  EXPECT_EQ(heap_.Used(), 0);
}

// Opening adds each record's list as a new one: the same index as the
// update from an empty list, whatever the list holds.
TEST_F(KeywordIndexTest, ANewListAddsAsAnUpdateFromNothing) {
  const std::string sep(KeywordSeparator);
  // Among the cases: the same keyword twice in one list, empty pieces, "," and 0xFF each
  // separating alone, and a word past twenty. The 58 letters and the two-byte separator fill the
  // 60 characters read of a list, so "CUT" is ignored.
  const std::vector<std::string> lists = {
      "JEUX", "JEUX" + sep + "jeux", sep + "A" + sep + sep + "B" + sep, "X,Y" + std::string(1, '\xFF') + "Z",
      std::string(25, 'Q') + sep + "R", std::string(58, 'a') + sep + "CUT", ""};
  Heap heap;
  KeywordIndex updated(heap);
  for (const std::string& list : lists) {
    updated.UpdateKeywordIndex("", list);
    index_.AddKeywordList(list);
    ASSERT_EQ(Contents(index_), Contents(updated)) << list;
    ASSERT_TRUE(SoundIndex(index_));
  }
  EXPECT_EQ(heap_.Used(), heap.Used());
}

TEST_F(KeywordIndexTest, RandomUseAgreesWithAModel) {
  // The model: folded keyword -> (first spelling, count).
  std::map<std::string, std::pair<std::string, int>> model;
  // Only A-Z is folded, to lower case, so é and É remain different keys.
  auto fold = [](std::string s) {
    for (char& c : s) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
    return s;
  };
  std::mt19937 rng(20261222);
  // A small vocabulary, so that words come and go and letters empty out.
  const std::string alphabet = "aAbKz3" + Str("éÉ"_cp437) + "_";
  auto randomWord = [&] {
    std::string w(1 + rng() % 2, ' ');
    for (char& c : w) c = alphabet[rng() % alphabet.size()];
    return w;
  };
  for (int step = 0; step < 6000; ++step) {
    std::string w = randomWord();
    auto it = model.find(fold(w));
    // Phases that fill the index and drain it again, so that letters empty out.
    unsigned addPercent = (step / 500) % 2 == 0 ? 70 : 15;
    if (rng() % 100 < addPercent) {
      index_.AddKeyword(w);
      if (it == model.end()) {
        model[fold(w)] = {w, 1};
      } else if (it->second.second < 255) {
        ++it->second.second;
      }
    } else {
      index_.RemoveKeyword(w);
      // The test for 255 comes first, so a count that has stuck is not lowered; a count of 1 drops
      // to 0 and the entry goes.
      if (it != model.end() && it->second.second != 255 && --it->second.second == 0) model.erase(it);
    }
    ASSERT_TRUE(SoundIndex(index_)) << step;
  }
  ASSERT_TRUE(SoundIndex(index_));
  Entries expected;
  // The map orders its keys as unsigned bytes of the folded text, which is the chain's order, so
  // no sort is needed.
  for (const auto& [key, value] : model) expected.push_back(value);
  EXPECT_EQ(Contents(index_), expected);
  EXPECT_EQ(heap_.Used(), static_cast<int64_t>(NodeBytes(index_)));
}

// Random lists of a small vocabulary in mixed case, with empty pieces, words
// past 20 and lists past 60 characters, bytes past 127 and zeros, and
// separators alone.
std::vector<std::string> RandomLists(std::mt19937& rng, int n) {
  // The zero is added as a string of its own, as one made from a literal would end at it. It
  // matters to the builder, which pads texts with zeros: only the length it keeps tells "a" from
  // "a" and a zero.
  const std::string alphabet = std::string("aAbBkKzZ3_ ,\xFF") + Str("éÉ"_cp437) + std::string(1, '\0');
  std::vector<std::string> lists;
  for (int i = 0; i < n; ++i) {
    std::string list;
    const int words = static_cast<int>(rng() % 5);
    for (int w = 0; w < words; ++w) {
      if (w > 0) list += rng() % 4 == 0 ? std::string(",") : std::string(KeywordSeparator);
      size_t length = rng() % 3;
      // One piece in twenty has 7 to 26 characters, so some pass the limit of twenty.
      if (rng() % 20 == 0) length = 7 + rng() % 20;
      for (size_t k = 0; k < length; ++k) list.push_back(alphabet[rng() % alphabet.size()]);
    }
    lists.push_back(list);
  }
  return lists;
}

// Opening builds the index in one go: the index, counts and letters those
// lists give one by one, with the same memory taken.
TEST(KeywordIndexBuilder, GivesTheIndexOfTheListsAddedInTurn) {
  std::mt19937 rng(20261224);
  for (int round = 0; round < 40; ++round) {
    // A builder given no estimate starts with 64 places and doubles them at the 33rd keyword; the
    // long rounds give it the chance to do so.
    const std::vector<std::string> lists = RandomLists(rng, round % 2 == 0 ? 30 : 600);
    Heap oneByOne, inOneGo;
    KeywordIndex expected(oneByOne), built(inOneGo);
    {
      // The builder is gone before the final checks, which shows that the nodes outlive it and
      // that its destructor gives nothing back after Finish.
      KeywordIndexBuilder builder(built);
      for (const std::string& list : lists) {
        expected.AddKeywordList(list);
        builder.AddKeywordList(list);
        ASSERT_EQ(inOneGo.Used(), oneByOne.Used()) << "taken as each keyword is first met";
      }
      EXPECT_FALSE(built.HasKeywords()) << "nothing in the index before the end";
      builder.Finish();
    }
    ASSERT_EQ(Contents(built), Contents(expected)) << round;
    ASSERT_TRUE(SoundIndex(built));
    EXPECT_EQ(inOneGo.Used(), static_cast<int64_t>(NodeBytes(built)));
  }
}

TEST(KeywordIndexBuilder, CountsStickAndWordsTheHeapCannotHoldAreLeftOut) {
  Heap heap;
  KeywordIndex index(heap);
  KeywordIndexBuilder builder(index);
  for (int i = 0; i < 300; ++i) builder.AddKeywordList("Arcade,\xFF" "jeux");
  heap.SetBudget(heap.Used() + static_cast<int64_t>(KeywordNodeSize(3)));
  builder.AddKeywordList("Logique");  // no room: left out, and tried again
  builder.AddKeywordList("abc");
  // LOGIQUE is refused again, but ARCADE has a node already and needs no memory.
  builder.AddKeywordList("LOGIQUE,\xFF" "ARCADE");
  heap.SetBudget(-1);
  builder.AddKeywordList("logique");
  builder.Finish();
  // The spelling kept for "logique" is the one that at last got a node, and its count is 1: the
  // uses refused earlier are not made up for.
  EXPECT_EQ(Contents(index), (Entries{{"abc", 1}, {"Arcade", 255}, {"jeux", 255}, {"logique", 1}}));
  EXPECT_TRUE(SoundIndex(index));
}

// The nodes made in one go come and go with later changes as any other.
TEST(KeywordIndexBuilder, ItsNodesChangeAndReleaseAsAnyOther) {
  Heap heap;
  KeywordIndex index(heap);
  index.AddKeyword("Ancien");
  {
    KeywordIndexBuilder builder(index);
    EXPECT_FALSE(index.HasKeywords()) << "it starts from an empty index";
    EXPECT_EQ(heap.Used(), 0);
    // These 401 keywords make the table of places grow from 64 to 1024. At 24 bytes a node with
    // 8-byte pointers they also overflow the first block of 4096, which holds 170.
    for (int i = 0; i < 400; ++i) builder.AddKeywordList("Mot" + std::to_string(i) + ",\xFF" "Jeux");
    builder.Finish();
  }
  index.UpdateKeywordIndex("Mot7,\xFF" "Jeux", "Mot7,\xFF" "Karate");
  index.RemoveKeyword("mot7");
  index.AddKeyword("Mot7");
  index.AddKeyword("Neuf");
  EXPECT_TRUE(SoundIndex(index));
  // The 401 keywords plus Karate and Neuf. Jeux stays, as its 400 uses stuck at 255, and Mot7 was
  // removed and added again.
  EXPECT_EQ(Contents(index).size(), 403u);
  EXPECT_EQ(heap.Used(), static_cast<int64_t>(NodeBytes(index)));
  index.ReleaseKeywordIndex();
  EXPECT_EQ(heap.Used(), 0);
}

TEST(KeywordIndexBuilder, LeftUnfinishedGivesBackWhatItTook) {
  Heap heap;
  KeywordIndex index(heap);
  {
    KeywordIndexBuilder builder(index);
    builder.AddKeywordList("Jeux,\xFF" "Arcade");
    EXPECT_GT(heap.Used(), 0);
  }
  // Without Finish the destructor gives back the size of each node it had taken, and the index
  // never sees them.
  EXPECT_EQ(heap.Used(), 0);
  EXPECT_FALSE(index.HasKeywords());
}

}  // namespace
}  // namespace varnelle
