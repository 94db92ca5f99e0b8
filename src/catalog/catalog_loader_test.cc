// Opening reads the file in large pieces: catalogues of several of them,
// with blocks across their edges and free blocks as long as a block can be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

constexpr uint8_t R = SlotRecord;
constexpr uint8_t F = SlotFree;

// About 1 MB: records of every size between free blocks up to the
// largest a block can be, none of them small enough together to merge.
std::vector<BlockSpec> LargeCatalogue() {
  std::vector<BlockSpec> blocks;
  for (int i = 0; i < 400; ++i) {
    blocks.push_back({R, 18 + static_cast<size_t>(i * 37) % 721, i});
    if (i % 25 == 7) blocks.push_back({F, i % 50 == 7 ? 65535u : 40000u});
    if (i % 9 == 0) blocks.push_back({F, 5 + static_cast<size_t>(i) % 300});
  }
  return blocks;
}

void ExpectSummariesOfRecords(StoreRig& rig) {
  for (int i = 1; i <= rig.catalog->blockCount; ++i) {
    const RecordSlot& slot = rig.catalog->Slot(i);
    if (slot.state != SlotRecord) continue;
    CatalogRecord record;
    ASSERT_EQ(rig.store.LoadRecord(i, &record), StoreOk);
    EXPECT_EQ(slot.summary->title, record.title) << i;
    EXPECT_EQ(slot.summary->keywords, record.keywords) << i;
  }
}

TEST(LoadCatalog, ReadsALargeFileInFewReadsAndTakesEveryBlock) {
  const std::vector<BlockSpec> blocks = LargeCatalogue();
  const std::string image = BuildCatalog(blocks);
  StoreRig rig;
  ASSERT_EQ(rig.Open(image), StoreOk);
  EXPECT_LT(rig.faults.Count(IoKind::kRead), static_cast<int>(blocks.size()) / 20);
  EXPECT_EQ(rig.catalog->blockCount, blocks.size());
  EXPECT_EQ(rig.Records(), RecordsOfImage(image));
  ExpectSummariesOfRecords(rig);
  EXPECT_EQ(rig.File(), image);
}

// The blocks after the count are tried to the end of the file first, then
// read again from where the chain stopped, far behind.
TEST(LoadCatalog, TakesBackBlocksAfterTheCountFromALargeFile) {
  const std::vector<BlockSpec> blocks = LargeCatalogue();
  const std::string image = BuildCatalog(blocks, 3);
  StoreRig rig;
  rig.memory.SetFile(kCatalogName, image);
  ASSERT_EQ(rig.store.LoadCatalog(OpenMode::kRead), StoreOk);
  EXPECT_EQ(rig.catalog->blockCount, blocks.size());
  EXPECT_EQ(rig.Records(), RecordsOfImage(BuildCatalog(blocks)));
  EXPECT_EQ(rig.File(), image);
}

// A read that fails anywhere in the file: retried, the open goes on as if
// nothing had happened; given up, the file is refused and left as it was.
TEST(LoadCatalog, AFailedReadOfALargeFileIsRetriedOrRefused) {
  const std::string image = BuildCatalog(LargeCatalogue());
  StoreRig clean;
  ASSERT_EQ(clean.Open(image), StoreOk);
  const int reads = clean.faults.Count(IoKind::kRead);
  ASSERT_GT(reads, 3);
  const std::vector<CatalogRecord> records = clean.Records();
  for (int nth = 1; nth <= reads; ++nth) {
    for (bool retry : {false, true}) {
      SCOPED_TRACE("read " + std::to_string(nth) + (retry ? ", retried" : ""));
      StoreRig rig;
      rig.ui.defaultRetry = retry;
      rig.faults.FailNth(IoKind::kRead, nth, dos::kReadFault, false);
      rig.memory.SetFile(kCatalogName, image);
      const StoreStatus opened = rig.store.LoadCatalog();
      rig.faults.ClearFault();
      if (retry) {
        ASSERT_EQ(opened, StoreOk);
        EXPECT_EQ(rig.Records(), records);
      } else {
        EXPECT_EQ(opened, ErrRead);
        EXPECT_FALSE(rig.catalog->catalogOpen);
        EXPECT_EQ(rig.heap.Used(), 0);
        EXPECT_FALSE(rig.index.HasKeywords());
      }
      EXPECT_EQ(rig.File(), image);
    }
  }
}

// Whole blocks after the count are taken back only while the table has
// room for them all.
TEST(LoadCatalog, TakesBackBlocksAfterTheCountOnlyWhileTheTableHasRoom) {
  struct Case {
    int blocks;
    uint16_t kept;
  };
  for (const Case& c : {Case{kMaxBlocks, kMaxBlocks}, Case{kMaxBlocks + 1, kMaxBlocks - 1}}) {
    SCOPED_TRACE(c.blocks);
    std::vector<BlockSpec> blocks;
    for (int i = 0; i < c.blocks; ++i) blocks.push_back({R, 18, i});
    const std::string image = BuildCatalog(blocks, kMaxBlocks - 1);
    StoreRig rig;
    rig.memory.SetFile(kCatalogName, image);
    ASSERT_EQ(rig.store.LoadCatalog(OpenMode::kRead), StoreOk);
    EXPECT_EQ(rig.catalog->blockCount, c.kept);
  }
}

// The memory margin holds for a block taken back as for a counted one.
TEST(LoadCatalog, ABlockTakenBackNeedsTheMarginToo) {
  const std::string image = BuildCatalog({{R, 60, 1}, {R, 60, 2}}, 1);
  StoreRig probe;
  probe.memory.SetFile(kCatalogName, BuildCatalog({{R, 60, 1}}));
  ASSERT_EQ(probe.store.LoadCatalog(OpenMode::kRead), StoreOk);
  const int64_t firstRecord = probe.heap.Used();
  for (int64_t spare : {0, 1}) {
    StoreRig rig;
    rig.heap.SetBudget(firstRecord + 3072 + spare);
    rig.memory.SetFile(kCatalogName, image);
    EXPECT_EQ(rig.store.LoadCatalog(), spare == 0 ? ErrNoMemory : StoreOk) << spare;
    rig.store.CloseCatalog();
    EXPECT_EQ(rig.heap.Used(), 0);
    EXPECT_EQ(rig.File(), spare == 0 ? image : BuildCatalog({{R, 60, 1}, {R, 60, 2}}));
  }
}

TEST(LoadCatalog, FlushingWithNothingOpenTouchesNoFile) {
  StoreRig rig;
  rig.store.FlushCatalog();
  EXPECT_TRUE(rig.faults.Trace().empty());
  ASSERT_EQ(rig.Open(BuildCatalog({{R, 60, 1}})), StoreOk);
  rig.store.FlushCatalog();
  const size_t calls = rig.faults.Trace().size();
  rig.store.FlushCatalog();
  EXPECT_EQ(rig.faults.Trace().size(), calls) << "a second flush finds nothing open";
}

}  // namespace
}  // namespace varnelle
