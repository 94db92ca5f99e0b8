#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "text/cp437.h"
#include "search/record_searches.h"
#include "search/selection.h"
#include "search/summary_searches.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

CatalogRecord Titled(std::string_view title, std::string_view keywords = "",
                     std::string_view authors = "") {
  CatalogRecord r;
  r.title = title;
  r.keywords = keywords;
  r.authors = authors;
  return r;
}

// A catalogue on the in-memory disk holding the records given, in order.
struct SearchRig : StoreRig {
  explicit SearchRig(const std::vector<CatalogRecord>& records) {
    EXPECT_EQ(store.CreateCatalogFile(), StoreOk);
    for (const CatalogRecord& r : records) EXPECT_EQ(store.SaveRecord(r), StoreOk);
    ui.Clear();
  }
  std::vector<std::string> Titles(const Selection& s) const {
    std::vector<std::string> out;
    for (int p = 1; p <= s.count; ++p) out.push_back(s.Entry(p)->title);
    return out;
  }
  SearchTerms Text(std::string_view text) const {
    SearchTerms t;
    t.SetText(std::string(text));
    return t;
  }
  Selection selection;
};

using Titles = std::vector<std::string>;

TEST(SelectAll, EveryRecordInBlockOrderSkippingFreeBlocks) {
  SearchRig rig({Titled("b"), Titled("a"), Titled("c")});
  int second = 2;
  ASSERT_EQ(rig.store.DeleteRecord(&second), StoreOk);
  rig.selection.kind = KindTitles;
  SelectAll(*rig.catalog, &rig.selection);
  EXPECT_EQ(rig.selection.kind, KindAll);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"b", "c"}));
}

TEST(SearchTitles, FoldsOnlyAToZAndTrimsTheText) {
  SearchRig rig({Titled("JEUX DE CARTES"), Titled("J\x82u"), Titled("Le jeu"), Titled("Echecs"),
                 Titled("\x82t\x82")});
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("  jeu "), rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.kind, KindTitles);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"JEUX DE CARTES", "Le jeu"}));
  EXPECT_EQ(rig.ui.steps, (std::vector<uint16_t>{1, 2, 3, 4, 5}));

  // An accented letter matches itself only, never its plain or upper form.
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("\x82"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"J\x82u", "\x82t\x82"}));
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("e"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"JEUX DE CARTES", "Le jeu", "Echecs"}));
}

TEST(SearchKeywords, WholeItemsAndEachRecordOnce) {
  SearchRig rig({Titled("a", "Jeux,\xFF" "Arcade"), Titled("b", "Arcade"), Titled("c", "Jeu"),
                 Titled("d", "Jeux video,\xFF" "arcades"), Titled("e", "JEUX")});
  SearchTerms terms;
  terms.terms[0] = "Jeux";
  terms.terms[1] = "Arcade";
  terms.termCount = 2;
  EXPECT_TRUE(SearchKeywords(*rig.catalog, terms, rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.kind, KindKeywords);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"a", "b", "e"}));
  EXPECT_EQ(rig.ui.steps, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
}

TEST(SearchAuthors, ReadsEachRecordAndSkipsUnreadableOnesWithoutAStep) {
  SearchRig rig({Titled("a", "", "Marie Dupont"), Titled("b", "", "Paul"),
                 Titled("c", "", "DUPONT et fils"), Titled("d", "", "Dupond")});
  // The third record's block cannot be read; the user gives up the retry.
  rig.ui.defaultRetry = false;
  rig.faults.ResetCounts();
  rig.faults.FailNth(IoKind::kRead, 3, dos::kReadFault, false);
  EXPECT_TRUE(SearchAuthors(rig.store, rig.Text("dupont"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.kind, KindAuthors);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"a"}));
  EXPECT_EQ(rig.ui.steps, (std::vector<uint16_t>{1, 2, 4}));
}

TEST(SearchAllFields, EveryTextFieldInScreenOrderTheStoredDefaultIncluded) {
  CatalogRecord withDefault = Titled("a");
  withDefault.memory = "256K";  // stored as the default's marker
  CatalogRecord otherMemory = Titled("b");
  otherMemory.memory = "640K";
  CatalogRecord inDescription = Titled("c");
  inDescription.description[3] = "tourne en 256k";
  CatalogRecord inReference = Titled("d");
  inReference.reference = "Micro 256K";
  CatalogRecord everywhere = Titled("e 256K", "256K", "256K");
  everywhere.hardware = "256K";
  SearchRig rig({withDefault, otherMemory, inDescription, inReference, everywhere});
  const RecordSlot& first = rig.catalog->Slot(1);
  ASSERT_EQ(rig.File().substr(first.filePos, first.blockSize).find("256K"), std::string::npos)
      << "the default should be stored as a marker";
  EXPECT_TRUE(SearchAllFields(rig.store, rig.Text("256K"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.kind, KindAllFields);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"a", "c", "d", "e 256K"}));
  EXPECT_EQ(rig.ui.steps, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
}

TEST(Searches, CancelStopsAtOnceAndKeepsWhatWasFound) {
  SearchRig rig({Titled("jeu 1", "Jeux"), Titled("jeu 2", "Jeux"), Titled("jeu 3", "Jeux")});
  rig.ui.cancelAtStep = 2;
  // Titles step before testing: the second record is not taken.
  EXPECT_FALSE(SearchTitles(*rig.catalog, rig.Text("jeu"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1"}));
  // Keywords test before stepping: it is.
  SearchTerms terms = rig.Text("Jeux");
  EXPECT_FALSE(SearchKeywords(*rig.catalog, terms, rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 2"}));
  EXPECT_FALSE(SearchAuthors(rig.store, rig.Text("x"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.ui.steps, (std::vector<uint16_t>{1, 2, 1, 2, 1, 2}));
}

TEST(Searches, EmptyCatalogueGivesAnEmptySelection) {
  SearchRig rig({});
  const SearchTerms terms = rig.Text("a");
  const std::function<bool()> searches[] = {
      [&] { return SearchTitles(*rig.catalog, terms, rig.ui, &rig.selection); },
      [&] { return SearchAuthors(rig.store, terms, rig.ui, &rig.selection); },
      [&] { return SearchKeywords(*rig.catalog, terms, rig.ui, &rig.selection); },
      [&] { return SearchAllFields(rig.store, terms, rig.ui, &rig.selection); },
  };
  for (const auto& search : searches) {
    rig.selection.count = 3;
    EXPECT_TRUE(search());
    EXPECT_EQ(rig.selection.count, 0);
  }
  EXPECT_TRUE(rig.ui.steps.empty());
}

// A deleted record leaves a free block, which has no summary: every search
// passes it by. Without terms nothing is found.
TEST(Searches, FreeBlocksArePassedByAndNoTermsFindNothing) {
  SearchRig rig({Titled("jeu 1", "Jeux", "Jeanne"), Titled("jeu 2", "Jeux", "Jeanne"),
                 Titled("jeu 3", "Jeux", "Jeanne")});
  int second = 2;
  ASSERT_EQ(rig.store.DeleteRecord(&second), StoreOk);
  ASSERT_EQ(rig.catalog->Slot(2).state, SlotFree);
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("jeu"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));
  EXPECT_TRUE(SearchKeywords(*rig.catalog, rig.Text("Jeux"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));
  EXPECT_TRUE(SearchAuthors(rig.store, rig.Text("jeanne"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));
  EXPECT_TRUE(SearchAllFields(rig.store, rig.Text("jeanne"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));

  const SearchTerms none;
  EXPECT_TRUE(SearchTitles(*rig.catalog, none, rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.count, 0);
  EXPECT_TRUE(SearchAllFields(rig.store, none, rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.count, 0);
}

// A record that cannot be read is left out of the search of every field;
// the others are still found.
TEST(SearchAllFields, SkipsAnUnreadableRecord) {
  SearchRig rig({Titled("a", "", "Dupont"), Titled("b", "", "Dupont"), Titled("c", "", "Dupont")});
  rig.ui.defaultRetry = false;
  rig.faults.ResetCounts();
  rig.faults.FailNth(IoKind::kRead, 2, dos::kReadFault, false);
  EXPECT_TRUE(SearchAllFields(rig.store, rig.Text("dupont"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"a", "c"}));
}

TEST(SelectionLookups, SlotAndPositionOfASummary) {
  SearchRig rig({Titled("a"), Titled("b"), Titled("c")});
  int first = 1;
  ASSERT_EQ(rig.store.DeleteRecord(&first), StoreOk);  // slot 1 now free
  RecordSummary* b = rig.catalog->Slot(2).summary;
  RecordSummary* c = rig.catalog->Slot(3).summary;
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, b), 2);
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, c), 3);
  RecordSummary stranger;
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, &stranger), 0);
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, nullptr), 0);  // the free slot's null is no match

  Selection s;
  s.Append(c);
  s.Append(b);
  s.Append(c);
  EXPECT_EQ(PositionInSelection(s, c), 1);
  EXPECT_EQ(PositionInSelection(s, b), 2);
  s.count = 1;
  EXPECT_EQ(PositionInSelection(s, b), 0);
}

}  // namespace
}  // namespace varnelle
