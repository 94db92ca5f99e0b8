// Opening reads the file in large pieces: catalogues larger than one of
// them, with blocks across their edges and free blocks longer than a piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

constexpr uint8_t R = SlotRecord;
constexpr uint8_t F = SlotFree;

// About 420 KB: records of every size between free blocks up to the
// largest a block can be, none of them neighbours, so that nothing merges.
std::vector<BlockSpec> LargeCatalogue() {
  std::vector<BlockSpec> blocks;
  for (int i = 0; i < 400; ++i) {
    blocks.push_back({R, 18 + static_cast<size_t>(i * 37) % 721, i});
    if (i % 50 == 7) blocks.push_back({F, i % 100 == 7 ? 65535u : 40000u});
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

}  // namespace
}  // namespace varnelle
