#include "catalog/record_read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

// Over twice the bytes read ahead at once, in records of every size and
// free blocks between them, so that blocks straddle each piece read.
std::string LargeImage() {
  std::vector<BlockSpec> blocks;
  const size_t sizes[] = {63, 303, 738, 120};
  for (int i = 0; i < 800; ++i) {
    blocks.push_back(i % 9 == 4 ? BlockSpec{SlotFree, 90} : BlockSpec{SlotRecord, sizes[i % 4], i});
  }
  return BuildCatalog(blocks);
}

std::vector<int> RecordSlots(const Catalog& catalog) {
  std::vector<int> slots;
  for (int i = 1; i <= catalog.blockCount; ++i) {
    if (catalog.Slot(i).state == SlotRecord) slots.push_back(i);
  }
  return slots;
}

// Every record comes out as LoadRecord gives it, in any order; in the
// table's order through a few large reads, not a read a record.
TEST(RecordReadAhead, GivesEachRecordAsLoadRecordDoesInAnyOrder) {
  StoreRig rig;
  ASSERT_EQ(rig.Open(LargeImage()), StoreOk);
  const std::vector<int> inOrder = RecordSlots(*rig.catalog);
  ASSERT_GT(inOrder.size(), 600u);
  ASSERT_GT(rig.File().size(), 3 * RecordReadAhead::kReadAheadBytes);
  std::vector<int> reversed(inOrder.rbegin(), inOrder.rend());
  std::vector<int> shuffled = inOrder;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  // Runs in the table's order broken by jumps back and forth.
  std::vector<int> runs;
  for (size_t start : {200u, 10u, 11u, 250u, 0u}) {
    for (size_t i = start; i < std::min(start + 40, inOrder.size()); ++i) runs.push_back(inOrder[i]);
  }
  const std::vector<std::vector<int>> orders{inOrder, reversed, shuffled, runs};
  for (size_t o = 0; o < orders.size(); ++o) {
    RecordReadAhead reader(rig.store);
    CatalogRecord got;
    rig.faults.ResetCounts();
    for (int slot : orders[o]) {
      CatalogRecord want;
      ASSERT_EQ(rig.store.LoadRecord(slot, &want), StoreOk);
      ASSERT_EQ(reader.Load(slot, &got), StoreOk) << o << " slot " << slot;
      ASSERT_EQ(got, want) << o << " slot " << slot;
    }
  }
  RecordReadAhead reader(rig.store);
  rig.faults.ResetCounts();
  CatalogRecord got;
  for (int slot : inOrder) ASSERT_EQ(reader.Load(slot, &got), StoreOk);
  const size_t fileSize = rig.File().size();
  EXPECT_LE(rig.faults.Count(IoKind::kRead), static_cast<int>(fileSize / RecordReadAhead::kReadAheadBytes) + 2);
}

// A read ahead that fails is not a failed record: it is read alone.
// A damaged record fails as LoadRecord fails, and the record is kept.
TEST(RecordReadAhead, AFailedReadIsReadAgainAloneAndADamagedRecordFails) {
  StoreRig rig;
  std::string image = LargeImage();
  ASSERT_EQ(rig.Open(image), StoreOk);
  const std::vector<int> slots = RecordSlots(*rig.catalog);
  rig.faults.FailNth(IoKind::kRead, 1, dos::kReadFault, false);
  RecordReadAhead reader(rig.store);
  CatalogRecord got, want;
  for (int slot : slots) {
    ASSERT_EQ(reader.Load(slot, &got), StoreOk) << slot;
    ASSERT_EQ(rig.store.LoadRecord(slot, &want), StoreOk);
    ASSERT_EQ(got, want) << slot;
  }

  // The fifth record's title claims more than a field holds.
  image[rig.catalog->Slot(slots[4]).filePos + kBlockPrefixSize + 2] = static_cast<char>(200);
  rig.memory.SetFile(kCatalogName, image);
  RecordReadAhead again(rig.store);
  for (size_t i = 0; i < 4; ++i) ASSERT_EQ(again.Load(slots[i], &got), StoreOk);
  const CatalogRecord before = got;
  EXPECT_EQ(rig.store.LoadRecord(slots[4], &want), ErrRead);
  EXPECT_EQ(again.Load(slots[4], &got), ErrRead);
  EXPECT_EQ(got, before);
  EXPECT_EQ(again.Load(slots[5], &got), StoreOk);
  EXPECT_EQ(again.Load(0, &got), ErrRead);
  EXPECT_EQ(again.Load(rig.catalog->blockCount + 1, &got), ErrRead);
}

}  // namespace
}  // namespace varnelle
