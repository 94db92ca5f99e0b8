/*
 * Checks SortSelection in two ways: small hand-made lists with the exact resulting positions, and
 * larger random or store-built ones whose neighbours must be in order under Keys. SortRig owns the
 * summaries and a selection pointing at them, so results come back as indexes into the input. The
 * small lists also fix where ties land; the larger checks accept ties in either order.
 */
#include "search/sort_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/catalog_fixture.h"
#include "support/recording_store_ui.h"

namespace varnelle {
namespace {

RecordSummary Summary(std::string title, uint8_t reference = 0, uint16_t category = 0) {
  RecordSummary s;
  s.title = std::move(title);
  s.referenceCode = reference;
  s.category = category;
  return s;
}

// Sorts the summaries as a selection of them, in the given order of entry.
struct SortRig {
  // The pointers are taken once the vector is filled: growing it later could leave them dangling,
  // and a copied rig would still point into the original's summaries.
  explicit SortRig(std::vector<RecordSummary> given) : summaries(std::move(given)) {
    for (RecordSummary& s : summaries) selection.Append(&s);
  }
  // Positions in `summaries` (from 0) of the entries, after sorting.
  std::vector<int> Sort(SortOrder order) {
    SortSelection(&selection, order, ui);
    std::vector<int> out;
    for (int p = 1; p <= selection.count; ++p) {
      out.push_back(static_cast<int>(selection.Entry(p) - summaries.data()));
    }
    return out;
  }
  std::vector<RecordSummary> summaries;
  Selection selection;
  RecordingStoreUi ui;
};

using Order = std::vector<int>;

TEST(SortSelection, KeysOfTheThreeOrders) {
  struct Case {
    const char* what;
    std::vector<RecordSummary> summaries;
    SortOrder order;
    Order expected;
  };
  // Each expected list names input indexes in sorted order. In the last case 0x0105 leads, b
  // precedes m within 0x0203, 0x0401 follows, and the two records with category 0 close the list
  // as a, z. The first title is split after \x8A because b is a hex digit and would be read into
  // the escape.
  const std::vector<Case> cases = {
      {"equal titles by reference code, zebre after the ASCII letters",
       {Summary("z\x8A" "bre"), Summary("Zoo", 140), Summary("zoo", 150)},
       ByTitle,
       {2, 1, 0}},
      {"same title: the later issue first",
       {Summary("Jeu", 128 + 12), Summary("Jeu", 128 + 30)},
       ByTitle,
       {1, 0}},
      {"a prefix comes first; only 60 characters count",
       {Summary(std::string(60, 'a') + "z", 1), Summary("aa"), Summary(std::string(60, 'a') + "b", 2)},
       ByTitle,
       {1, 2, 0}},
      {"issues newest first, then bracketed numbers, then none",
       {Summary("a", 0), Summary("b", 99), Summary("c", 128 + 3), Summary("d", 140)},
       ByReference,
       {3, 2, 1, 0}},
      {"equal reference codes by title",
       {Summary("b", 5), Summary("A", 5), Summary("c", 0)},
       ByReference,
       {1, 0, 2}},
      {"groups and subcategories ascending, no category last by title",
       {Summary("z", 0, 0), Summary("m", 0, 0x0203), Summary("a", 0, 0), Summary("k", 0, 0x0105),
        Summary("b", 0, 0x0203), Summary("q", 0, 0x0401)},
       ByCategory,
       {3, 4, 1, 5, 2, 0}},
  };
  for (const Case& c : cases) {
    SortRig rig(c.summaries);
    EXPECT_EQ(rig.Sort(c.order), c.expected) << c.what;
  }
}

// Ties land where the Shell sort's steps put them: with 5 entries the
// gap-4 pass moves the last one to the front, over its equals.
TEST(SortSelection, TiesEndWhereTheStepsPutThem) {
  SortRig rig({Summary("b"), Summary("a"), Summary("A"), Summary("a"), Summary("a")});
  EXPECT_EQ(rig.Sort(ByTitle), (Order{4, 1, 2, 3, 0}));
  SortRig reference({Summary("x", 3), Summary("y", 9), Summary("x", 9), Summary("w", 9),
                     Summary("x", 9)});
  // The gap-4 pass gives 4, 1, 2, 3, 0. In the gap-1 pass, 2 moves ahead of y but stops at its
  // equal 4; then w goes to the front.
  EXPECT_EQ(reference.Sort(ByReference), (Order{3, 4, 2, 1, 0}));
  // Equal in both keys in the category order too.
  SortRig category({Summary("c", 0, 0x0101), Summary("b", 0, 0), Summary("b", 0, 0),
                    Summary("b", 0, 0), Summary("a", 0, 0x0101)});
  // The gap-4 pass swaps c and a; then c moves back over the three records without a category,
  // which keep their order 1, 2, 3.
  EXPECT_EQ(category.Sort(ByCategory), (Order{4, 0, 1, 2, 3}));
}

TEST(SortSelection, TheNoticeIsShownEvenForOneOrNoRecord) {
  // With 0 or 1 records h goes from 4 to 1 and no entries are compared.
  for (int n : {0, 1, 125}) {
    SortRig rig(std::vector<RecordSummary>(n, Summary("x")));
    rig.Sort(ByTitle);
    EXPECT_EQ(rig.ui.notices, (std::vector<std::string>{"Tri de " + std::to_string(n) + " fiches."}));
    EXPECT_EQ(rig.ui.noticesClosed, 1);
  }
}

// An independent statement of each order's keys, compared as tuples.
std::tuple<std::string, int, int, std::string> Keys(const RecordSummary& s, SortOrder order) {
  std::string title = s.title.substr(0, 60);
  for (char& c : title) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  // std::string compares char as unsigned (char_traits), so 0x8A > 'z'.
  switch (order) {
    // Negated codes sort descending: 150 gives -150, ahead of -140. Fields an order does not use
    // hold a constant, so they never decide.
    case ByTitle: return {title, -s.referenceCode, 0, ""};
    case ByReference: return {"", -s.referenceCode, 0, title};
    // The leading 1 puts category 0 after 0x0401, whose leading field is 0.
    case ByCategory: return {"", s.category == 0 ? 1 : 0, s.category, title};
  }
  return {};
}

// Random summaries with many equal keys, as large as a catalogue gets.
std::vector<RecordSummary> RandomSummaries(std::mt19937& rng, int n) {
  const std::string letters = "aAbBzZ\x82\x8A ";
  std::vector<RecordSummary> out;
  for (int i = 0; i < n; ++i) {
    std::string title;
    int length = static_cast<int>(rng() % 4);
    // About one title in fifty has 58 to 60 characters, up to the limit on what is compared.
    if (rng() % 50 == 0) length = 58 + static_cast<int>(rng() % 3);
    for (int k = 0; k < length; ++k) title.push_back(letters[rng() % letters.size()]);
    uint8_t reference = static_cast<uint8_t>(std::array<int, 5>{0, 3, 99, 131, 255}[rng() % 5]);
    uint16_t category = rng() % 4 == 0 ? 0 : static_cast<uint16_t>((1 + rng() % 4) << 8 | (1 + rng() % 3));
    out.push_back(Summary(title, reference, category));
  }
  return out;
}

TEST(SortSelection, EveryOrderIsSortedByItsKeys) {
  std::mt19937 rng(20261224);
  for (int n : {2, 3, 7, 40, 41, 300, 2500}) {
    for (SortOrder order : {ByTitle, ByReference, ByCategory}) {
      SortRig rig(RandomSummaries(rng, n));
      Order sorted = rig.Sort(order);
      // Sorted, the positions must be exactly 0 to n - 1; otherwise a list with one entry lost and
      // another doubled could still pass the order check below.
      Order positions = sorted;
      std::sort(positions.begin(), positions.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(positions[i], i) << "not a permutation";
      for (int i = 1; i < n; ++i) {
        ASSERT_LE(Keys(rig.summaries[sorted[i - 1]], order), Keys(rig.summaries[sorted[i]], order))
            << "order " << int(order) << ", " << n << " entries, at " << i;
      }
    }
  }
}

// A full catalogue: 2500 records, as the store loads them, in every order.
TEST(SortSelection, AFullCatalogueOf2500Records) {
  std::vector<BlockSpec> blocks;
  for (int i = 0; i < kMaxBlocks; ++i) {
    blocks.push_back(BlockSpec{SlotRecord, static_cast<size_t>(40 + (i * 37) % 300), i % 900});
  }
  StoreRig rig;
  ASSERT_EQ(rig.Open(BuildCatalog(blocks)), StoreOk);
  for (SortOrder order : {ByTitle, ByReference, ByCategory}) {
    Selection selection;
    SelectAll(*rig.catalog, &selection);
    // The duplicate check below copies the whole array, so unused null places would show up there
    // as doubles.
    ASSERT_EQ(selection.count, kMaxBlocks);
    // The three orders share this ui, and each round expects exactly one notice.
    rig.ui.Clear();
    SortSelection(&selection, order, rig.ui);
    EXPECT_EQ(rig.ui.notices, (std::vector<std::string>{"Tri de 2500 fiches."}));
    std::vector<const RecordSummary*> seen(selection.entries.begin(), selection.entries.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "an entry twice";
    for (int p = 2; p <= selection.count; ++p) {
      ASSERT_LE(Keys(*selection.Entry(p - 1), order), Keys(*selection.Entry(p), order))
          << "order " << int(order) << " at " << p;
    }
  }
}

}  // namespace
}  // namespace varnelle
