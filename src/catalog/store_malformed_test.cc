// Damaged catalogues: every byte changed, every length cut, odd counts.
// Each gives a clean error or a catalogue the store can work on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

constexpr uint8_t R = SlotRecord;
constexpr uint8_t F = SlotFree;

std::string SmallCatalogue() {
  return BuildCatalog({{R, 40, 1}, {F, 30}, {R, 60, 2}, {F, 20}, {R, 18, 3}, {F, 10}, {F, 12}});
}

// Opens the image; when the store accepts it, the catalogue must be sound
// enough to read, change and reopen.
void ExpectCleanOutcome(const std::string& image, const std::string& what) {
  SCOPED_TRACE(what);
  StoreRig rig;
  StoreStatus code = rig.Open(image);
  if (code != StoreOk) {
    EXPECT_TRUE(code == ErrRead || code == ErrDamaged) << code;
    EXPECT_FALSE(rig.catalog->catalogOpen);
    EXPECT_EQ(rig.heap.Used(), 0);
    EXPECT_EQ(rig.memory.OpenHandles(), 0);
    return;
  }
  const Catalog& c = *rig.catalog;
  ASSERT_LE(c.blockCount, kMaxBlocks);
  uint32_t at = kFirstBlockOffset;
  for (int i = 1; i <= c.blockCount; ++i) {
    ASSERT_EQ(c.Slot(i).filePos, at) << i;
    at += c.Slot(i).blockSize;
    if (c.Slot(i).state == SlotRecord) {
      CatalogRecord record;
      EXPECT_EQ(rig.store.LoadRecord(i, &record), StoreOk) << i;
    }
  }
  EXPECT_LE(at, image.size()) << "the table stays inside the file";
  int slot = rig.Save(SampleRecord(77, 100));
  ASSERT_GT(slot, 0);
  EXPECT_EQ(rig.store.DeleteRecord(&slot), StoreOk);
  rig.store.CloseCatalog();
  StoreRig again;
  EXPECT_EQ(again.Open(rig.File()), StoreOk);
}

TEST(StoreMalformed, EveryByteChanged) {
  const std::string base = SmallCatalogue();
  for (size_t at = 0; at < base.size(); ++at) {
    for (int change = 0; change < 3; ++change) {
      std::string image = base;
      uint8_t b = static_cast<uint8_t>(image[at]);
      image[at] = static_cast<char>(change == 0 ? b ^ 0x80 : change == 1 ? 0x00 : 0xFF);
      if (image == base) continue;
      ExpectCleanOutcome(image, "byte " + std::to_string(at) + " change " + std::to_string(change));
    }
  }
}

TEST(StoreMalformed, EveryLengthCut) {
  const std::string base = SmallCatalogue();
  for (size_t length = 0; length < base.size(); ++length) {
    ExpectCleanOutcome(base.substr(0, length), "cut at " + std::to_string(length));
  }
}

TEST(StoreMalformed, OddCounts) {
  const std::string base = SmallCatalogue();
  for (int count : {0, 2500, 2501, 65535}) {
    std::string image = base;
    image[118] = static_cast<char>(count & 0xFF);
    image[119] = static_cast<char>(count >> 8);
    ExpectCleanOutcome(image, "count " + std::to_string(count));
  }
}

}  // namespace
}  // namespace varnelle
