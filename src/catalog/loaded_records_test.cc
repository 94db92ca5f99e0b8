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

}  // namespace
}  // namespace varnelle
