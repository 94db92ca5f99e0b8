// Opening tells a reader of each record as it reads it: every record of the
// table once, in its slot, with the fields the full record has.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

struct Seen {
  std::string title;
  std::string reference;
  uint16_t category;
  std::string keywords;
};

class SeenRecords final : public LoadedRecordSink {
 public:
  void RecordLoaded(int slot, const RecordHead& head) override {
    EXPECT_EQ(seen.count(slot), 0u) << "slot " << slot << " told twice";
    seen[slot] = {std::string(head.title), DecodeReference(head.storedReference), head.category,
                  std::string(head.keywords)};
  }
  std::map<int, Seen> seen;
};

TEST(LoadedRecords, EachRecordOnceInItsSlotWithItsFields) {
  // Free blocks side by side merge, so slots are not the file's block
  // numbers; the last two blocks lie past the stored count and are taken
  // back.
  std::vector<BlockSpec> blocks = {{SlotRecord, 80, 1}, {SlotFree, 40}, {SlotFree, 50}, {SlotRecord, 200, 2},
                                   {SlotRecord, 120, 3}, {SlotFree, 60}, {SlotRecord, 300, 4}, {SlotRecord, 90, 5}};
  StoreRig rig;
  rig.memory.SetFile(kCatalogName, BuildCatalog(blocks, 6));
  SeenRecords sink;
  ASSERT_EQ(rig.store.LoadCatalog(OpenMode::kRead, &sink), StoreOk);
  std::map<int, Seen> expected;
  for (int slot = 1; slot <= rig.catalog->blockCount; ++slot) {
    if (rig.catalog->Slot(slot).state != SlotRecord) continue;
    CatalogRecord record;
    ASSERT_EQ(rig.store.LoadRecord(slot, &record), StoreOk);
    expected[slot] = {record.title, record.reference, record.category, record.keywords};
  }
  ASSERT_EQ(expected.size(), 5u);
  ASSERT_EQ(sink.seen.size(), expected.size());
  for (const auto& [slot, want] : expected) {
    SCOPED_TRACE(slot);
    ASSERT_EQ(sink.seen.count(slot), 1u);
    const Seen& got = sink.seen[slot];
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.reference, want.reference);
    EXPECT_EQ(got.category, want.category);
    EXPECT_EQ(got.keywords, want.keywords);
  }
}

// Opening without the keyword index: the index stays empty and takes no
// heap, the table and the summaries are those of a full open, and a
// catalogue that can change builds the index all the same.
TEST(LoadedRecords, SkippingTheIndexLeavesItEmptyAndTheRecordsAsTheyWere) {
  std::vector<BlockSpec> blocks = {{SlotRecord, 80, 1}, {SlotFree, 40}, {SlotRecord, 200, 2},
                                   {SlotRecord, 120, 3}, {SlotRecord, 300, 4}};
  const std::string image = BuildCatalog(blocks);
  StoreRig full;
  full.memory.SetFile(kCatalogName, image);
  ASSERT_EQ(full.store.LoadCatalog(OpenMode::kRead), StoreOk);
  ASSERT_TRUE(full.index.HasKeywords());
  StoreRig bare;
  bare.memory.SetFile(kCatalogName, image);
  SeenRecords sink;
  ASSERT_EQ(bare.store.LoadCatalog(OpenMode::kRead, &sink, KeywordIndexing::kSkip), StoreOk);
  EXPECT_FALSE(bare.index.HasKeywords());
  EXPECT_EQ(bare.index.lastKeyword, nullptr);
  for (KeywordNode* letter : bare.index.keywordsByLetter) EXPECT_EQ(letter, nullptr);
  EXPECT_LT(bare.heap.Used(), full.heap.Used());
  EXPECT_EQ(sink.seen.size(), 4u);

  ASSERT_EQ(bare.catalog->blockCount, full.catalog->blockCount);
  EXPECT_EQ(bare.catalog->recordCount, full.catalog->recordCount);
  for (int slot = 1; slot <= full.catalog->blockCount; ++slot) {
    SCOPED_TRACE(slot);
    const RecordSlot& want = full.catalog->Slot(slot);
    const RecordSlot& got = bare.catalog->Slot(slot);
    EXPECT_EQ(got.filePos, want.filePos);
    EXPECT_EQ(got.blockSize, want.blockSize);
    EXPECT_EQ(got.state, want.state);
    ASSERT_EQ(got.summary == nullptr, want.summary == nullptr);
    if (!want.summary) continue;
    EXPECT_EQ(got.summary->category, want.summary->category);
    EXPECT_EQ(got.summary->title, want.summary->title);
    EXPECT_EQ(got.summary->keywords, want.summary->keywords);
    EXPECT_EQ(got.summary->referenceCode, want.summary->referenceCode);
  }
  EXPECT_EQ(bare.Records().size(), full.Records().size());

  // Closing gives every summary back to the heap at once.
  bare.store.CloseCatalog();
  full.store.CloseCatalog();
  EXPECT_EQ(bare.heap.Used(), 0);
  EXPECT_EQ(full.heap.Used(), 0);

  StoreRig writable;
  writable.memory.SetFile(kCatalogName, image);
  ASSERT_EQ(writable.store.LoadCatalog(OpenMode::kReadWrite, nullptr, KeywordIndexing::kSkip), StoreOk);
  EXPECT_TRUE(writable.index.HasKeywords());
}

}  // namespace
}  // namespace varnelle
