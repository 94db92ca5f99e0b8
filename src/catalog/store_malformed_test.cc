// Damaged catalogues: every byte changed, every length cut, odd counts.
// Each gives a clean error or a catalogue the store can work on, and the
// check's verdict on it is the store's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

constexpr uint8_t R = SlotRecord;
constexpr uint8_t F = SlotFree;

std::string SmallCatalogue() {
  return BuildCatalog({{R, 40, 1}, {F, 30}, {R, 60, 2}, {F, 20}, {R, 18, 3}, {F, 10}, {F, 12}});
}

// What the check says of the image, and what opening it for reading gives
// (which must leave it as it was).
StoreStatus CheckVerdict(const std::string& image) {
  StoreRig rig;
  rig.memory.SetFile(kCatalogName, image);
  FileHandle file = -1;
  EXPECT_EQ(rig.memory.Open(kCatalogName, OpenMode::kRead, &file), dos::kOk);
  CatalogCheck check;
  EXPECT_EQ(CheckCatalogFile(rig.memory, file, &check), dos::kOk);
  rig.memory.Close(file);
  EXPECT_EQ(check.Sound(), check.problems.empty());
  EXPECT_EQ(rig.store.LoadCatalog(OpenMode::kRead), check.verdict) << "opening for reading";
  rig.store.CloseCatalog();
  EXPECT_EQ(rig.File(), image) << "opening for reading wrote to the file";
  return check.verdict;
}

// Opens the image; when the store accepts it, the catalogue must be sound
// enough to read, change and reopen.
void ExpectCleanOutcome(const std::string& image, const std::string& what) {
  SCOPED_TRACE(what);
  const StoreStatus verdict = CheckVerdict(image);
  StoreRig rig;
  StoreStatus code = rig.Open(image);
  EXPECT_EQ(code, verdict) << "the check and the store disagree";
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

// Sound files that opening tidies: free neighbours merged (up to the limit),
// blocks after the count taken back, bytes after the chain left out.
TEST(StoreMalformed, TidyingIsNoDamage) {
  const std::vector<std::string> images = {
      BuildCatalog({{F, 10}, {F, 12}}),
      BuildCatalog({{R, 40, 1}, {F, 30}, {F, 20}, {F, 5000}, {R, 50, 2}}),
      BuildCatalog({{F, 16384}, {F, 16384}, {F, 3}}),
      BuildCatalog({{F, 32765}, {F, 3}}),
      BuildCatalog({{F, 32765}, {F, 4}}),
      BuildCatalog({{R, 40, 1}, {F, 30}, {F, 20}}, 1),
      BuildCatalog({{R, 40, 1}, {F, 30}}) + std::string("\x41\x00", 2),
  };
  for (const std::string& image : images) {
    EXPECT_EQ(CheckVerdict(image), StoreOk);
    ExpectCleanOutcome(image, "sound, size " + std::to_string(image.size()));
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
