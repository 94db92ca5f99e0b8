// How many times a save waits for the disk: each sync costs milliseconds on
// a real disk, so a save makes only those that a power cut needs.
#include <gtest/gtest.h>

#include <vector>

#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

TEST(SaveSyncs, OnlyThoseAPowerCutNeeds) {
  struct {
    const char* what;
    std::vector<BlockSpec> blocks;
    size_t recordBlock;  // the saved record's whole block
    int syncs;
  } cases[] = {
      // The block before the count; the higher count may lag.
      {"an append", {{SlotRecord, 80, 1}}, 60, 1},
      // The whole block's prefix, the remainder's prefix before the record
      // points at it, the record before the count.
      {"a split of a free block", {{SlotRecord, 80, 1}, {SlotFree, 400}, {SlotRecord, 90, 2}}, 60, 3},
      // No new block: the record before the count, which does not change.
      {"a free block taken whole", {{SlotRecord, 80, 1}, {SlotFree, 62}, {SlotRecord, 90, 2}}, 60, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog(c.blocks)), StoreOk);
    rig.faults.ResetCounts();
    ASSERT_NE(rig.Save(SampleRecord(9, c.recordBlock - kBlockPrefixSize)), 0);
    EXPECT_EQ(rig.faults.Count(IoKind::kCommit), c.syncs);
    // The file reopens with the record beside the others.
    rig.store.CloseCatalog();
    StoreRig again;
    ASSERT_EQ(again.Open(rig.File()), StoreOk);
    size_t records = 1;
    for (const BlockSpec& b : c.blocks) records += b.state == SlotRecord;
    EXPECT_EQ(again.Records().size(), records);
  }
}

}  // namespace
}  // namespace varnelle
