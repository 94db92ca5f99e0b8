/*
 * Runs the searches and the selection lookups against a real store on an in-memory disk, with a
 * fake user interface that records progress steps and prompts. Each test builds a SearchRig from a
 * list of records, may then delete records, damage the file or plan disk faults, and runs a search
 * into the rig's one selection. Results are compared by title, in block order, and the recorded
 * steps show which records were counted. Steps pile up over the searches of one rig, so tests that
 * run several expect the joined list.
 */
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
  // Saves the records into a new catalogue, so on this empty file record n takes slot n. Clearing
  // the interface at the end drops whatever the saves reported, leaving only what the searches do.
  explicit SearchRig(const std::vector<CatalogRecord>& records) {
    EXPECT_EQ(store.CreateCatalogFile(), StoreOk);
    for (const CatalogRecord& r : records) EXPECT_EQ(store.SaveRecord(r), StoreOk);
    ui.Clear();
  }
  // Entries are numbered from 1, hence the loop up to and including count.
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
  // DeleteRecord takes the slot number through a pointer, so it needs a variable.
  int second = 2;
  ASSERT_EQ(rig.store.DeleteRecord(&second), StoreOk);
  // Starts from another kind, so the check below proves that SelectAll sets it.
  rig.selection.kind = KindTitles;
  SelectAll(*rig.catalog, &rig.selection);
  EXPECT_EQ(rig.selection.kind, KindAll);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"b", "c"}));
}

// Covers both sides of the comparison: the blanks around "jeu" are dropped and case is ignored for
// plain letters, while \x82, the e acute of code page 437, stays a letter of its own.
TEST(SearchTitles, FoldsOnlyAToZAndTrimsTheText) {
  SearchRig rig({Titled("JEUX DE CARTES"), Titled("J\x82u"), Titled("Le jeu"), Titled("Echecs"),
                 Titled("\x82t\x82")});
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("  jeu "), rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.kind, KindTitles);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"JEUX DE CARTES", "Le jeu"}));
  // Every record takes a step, whether it matches or not.
  EXPECT_EQ(rig.ui.steps, (std::vector<uint16_t>{1, 2, 3, 4, 5}));

  // An accented letter matches itself only, never its plain or upper form.
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("\x82"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"J\x82u", "\x82t\x82"}));
  // "Echecs" matches through its capital E, but the two titles whose only e is accented stay out.
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("e"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"JEUX DE CARTES", "Le jeu", "Echecs"}));
}

// Record "a" holds both terms yet is listed once. "Jeu", "Jeux video" and "arcades" only resemble
// a term or contain one, so "c" and "d" are left out.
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

TEST(SearchAllFields, EveryTextFieldInScreenOrderTheStoredDefaultIncluded) {
  CatalogRecord withDefault = Titled("a");
  withDefault.memory = "256K";  // stored as the default's marker
  CatalogRecord otherMemory = Titled("b");
  otherMemory.memory = "640K";
  CatalogRecord inDescription = Titled("c");
  inDescription.description[3] = "tourne en 256k";
  CatalogRecord inReference = Titled("d");
  inReference.reference = "Micro 256K";
  // Holds the text in four fields, but must appear in the result only once.
  CatalogRecord everywhere = Titled("e 256K", "256K", "256K");
  everywhere.hardware = "256K";
  SearchRig rig({withDefault, otherMemory, inDescription, inReference, everywhere});
  const RecordSlot& first = rig.catalog->Slot(1);
  // Makes sure the text is absent from the stored bytes of record "a". Otherwise a search of the
  // raw bytes would find it, and the test would prove nothing about the marker.
  ASSERT_EQ(rig.File().substr(first.filePos, first.blockSize).find("256K"), std::string::npos)
      << "the default should be stored as a marker";
  EXPECT_TRUE(SearchAllFields(rig.store, rig.Text("256K"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.kind, KindAllFields);
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"a", "c", "d", "e 256K"}));
  EXPECT_EQ(rig.ui.steps, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
}

TEST(Searches, CancelStopsAtOnceAndKeepsWhatWasFound) {
  SearchRig rig({Titled("jeu 1", "Jeux"), Titled("jeu 2", "Jeux"), Titled("jeu 3", "Jeux")});
  // The setting stays in force, so each of the three searches below is stopped at its own second
  // step.
  rig.ui.cancelAtStep = 2;
  // Titles step before testing: the second record is not taken.
  EXPECT_FALSE(SearchTitles(*rig.catalog, rig.Text("jeu"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1"}));
  // Keywords test before stepping: it is.
  SearchTerms terms = rig.Text("Jeux");
  EXPECT_FALSE(SearchKeywords(*rig.catalog, terms, rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 2"}));
  // The authors search tests a record before its step but appends it after, so a match in the
  // cancelled record would be lost. Here "x" matches nothing, and only the return value and the
  // steps count.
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
    // A stale count shows that each search resets the selection even when there is no record to
    // visit.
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
  // The rest of the test depends on slot 2 really being free, so it stops here if it isn't.
  ASSERT_EQ(rig.catalog->Slot(2).state, SlotFree);
  EXPECT_TRUE(SearchTitles(*rig.catalog, rig.Text("jeu"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));
  EXPECT_TRUE(SearchKeywords(*rig.catalog, rig.Text("Jeux"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));
  EXPECT_TRUE(SearchAuthors(rig.store, rig.Text("jeanne"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));
  EXPECT_TRUE(SearchAllFields(rig.store, rig.Text("jeanne"), rig.ui, &rig.selection));
  EXPECT_EQ(rig.Titles(rig.selection), (Titles{"jeu 1", "jeu 3"}));

  // With termCount at 0 both searches still run to the end and return true, because finding
  // nothing is not a cancellation.
  const SearchTerms none;
  EXPECT_TRUE(SearchTitles(*rig.catalog, none, rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.count, 0);
  EXPECT_TRUE(SearchAllFields(rig.store, none, rig.ui, &rig.selection));
  EXPECT_EQ(rig.selection.count, 0);
}

// The searches that read the records read many at once; a record they
// cannot read so is read alone, as LoadRecord reads it, and one that cannot
// be read at all is left out without a step. Each case runs both searches.
TEST(RecordSearches, RecordsThatCannotBeReadAtOnceOrAtAll) {
  // One way of spoiling the reads and what must come of it. harm runs once the rig is built and
  // before the search; found, steps and prompts are the expected titles, step numbers and count of
  // retry prompts.
  struct Case {
    const char* name;
    std::function<void(SearchRig&)> harm;
    Titles found;
    std::vector<uint16_t> steps;
    size_t prompts;
  };
  // Rewrites one byte of a stored record, counting from the start of its block past the prefix.
  // The catalogue in memory keeps its slots, so the search still goes to the same place.
  auto damageSlot = [](SearchRig& rig, int slot, char byte) {
    std::string file = rig.File();
    file[rig.catalog->Slot(slot).filePos + kBlockPrefixSize + 2] = byte;  // the title's length
    rig.memory.SetFile(kCatalogName, file);
  };
  // A failed read ahead raises no prompt: the record is read alone, and the next one starts a new
  // read ahead. Under a lasting fault each of the three records is also refused when read alone,
  // which gives three prompts and no steps. A damaged record costs only itself, while cutting the
  // file inside the second record loses the third as well.
  const Case cases[] = {
      {"nothing", [](SearchRig&) {}, {"a", "b", "c"}, {1, 2, 3}, 0},
      {"the read ahead fails once",
       [](SearchRig& rig) { rig.faults.FailNth(IoKind::kRead, 1, dos::kReadFault, false); }, {"a", "b", "c"},
       {1, 2, 3}, 0},
      {"its seek fails once",
       [](SearchRig& rig) { rig.faults.FailNth(IoKind::kSeek, 1, dos::kReadFault, false); }, {"a", "b", "c"},
       {1, 2, 3}, 0},
      // Each record's own read offers the retry, as it always did.
      {"every read fails", [](SearchRig& rig) { rig.faults.FailNth(IoKind::kRead, 1, dos::kReadFault, true); },
       {}, {}, 3},
      {"a damaged record", [&](SearchRig& rig) { damageSlot(rig, 2, 61); }, {"a", "c"}, {1, 3}, 0},
      {"the file cut inside the second record",
       [](SearchRig& rig) { rig.memory.SetFile(kCatalogName, rig.File().substr(0, rig.catalog->Slot(2).filePos + 9)); },
       {"a"}, {1}, 0},
      // Sizes no record block has: refused unread, as LoadRecord refuses them.
      {"a block too large for a record",
       [](SearchRig& rig) {
         rig.catalog->Slot(1).blockSize = kLargestRecordBlock + 1;
         // Lengthens the file so that the oversized block lies wholly inside it; the record is
         // then refused for its size, not for running past the end.
         rig.memory.SetFile(kCatalogName, rig.File() + std::string(kLargestRecordBlock, '\0'));
       },
       {"b", "c"}, {2, 3}, 0},
      {"a block smaller than its prefix", [](SearchRig& rig) { rig.catalog->Slot(1).blockSize = 2; }, {"b", "c"},
       {2, 3}, 0},
  };
  for (const Case& c : cases) {
    for (bool all : {false, true}) {
      // Each run needs a new rig, since harm changes the file, the slots or the planned faults.
      SearchRig rig({Titled("a", "", "Dupont"), Titled("b", "", "Dupont"), Titled("c", "", "Dupont")});
      // Declines every retry prompt, so a lasting fault ends in a skipped record instead of
      // another attempt.
      rig.ui.defaultRetry = false;
      // Must come before harm: the saves above have already used the disk, and "the first read"
      // has to mean the first one of the search.
      rig.faults.ResetCounts();
      c.harm(rig);
      const SearchTerms terms = rig.Text("dupont");
      EXPECT_TRUE(all ? SearchAllFields(rig.store, terms, rig.ui, &rig.selection)
                      : SearchAuthors(rig.store, terms, rig.ui, &rig.selection));
      EXPECT_EQ(rig.selection.kind, all ? KindAllFields : KindAuthors);
      EXPECT_EQ(rig.Titles(rig.selection), c.found) << c.name;
      EXPECT_EQ(rig.ui.steps, c.steps) << c.name;
      EXPECT_EQ(rig.ui.prompts.size(), c.prompts) << c.name;
    }
  }
}

TEST(SelectionLookups, SlotAndPositionOfASummary) {
  SearchRig rig({Titled("a"), Titled("b"), Titled("c")});
  // Freeing slot 1 puts an empty slot ahead of the others, so the lookups must return slot numbers
  // and not a count of the records left.
  int first = 1;
  ASSERT_EQ(rig.store.DeleteRecord(&first), StoreOk);  // slot 1 now free
  RecordSummary* b = rig.catalog->Slot(2).summary;
  RecordSummary* c = rig.catalog->Slot(3).summary;
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, b), 2);
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, c), 3);
  // A summary that belongs to no slot gives 0, which is never a slot number.
  RecordSummary stranger;
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, &stranger), 0);
  EXPECT_EQ(FindSlotOfSummary(*rig.catalog, nullptr), 0);  // the free slot's null is no match

  Selection s;
  s.Append(c);
  s.Append(b);
  // The same summary stands at positions 1 and 3; the lookup returns the first.
  s.Append(c);
  EXPECT_EQ(PositionInSelection(s, c), 1);
  EXPECT_EQ(PositionInSelection(s, b), 2);
  // Entry 2 was appended, but a count of 1 puts it outside the selection, so it is no longer
  // found.
  s.count = 1;
  EXPECT_EQ(PositionInSelection(s, b), 0);
}

}  // namespace
}  // namespace varnelle
