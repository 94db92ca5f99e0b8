// Random saves, deletions and reopenings checked against a plain list of
// records and against the invariants of the block table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "catalog/store.h"
#include "text/cp437.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

void ExpectTableSound(StoreRig& rig, const std::vector<CatalogRecord>& model, bool justOpened, bool readRecords) {
  const Catalog& c = *rig.catalog;
  const std::string image = rig.File();
  uint32_t at = kFirstBlockOffset;
  int records = 0;
  for (int i = 1; i <= c.blockCount; ++i) {
    const RecordSlot& slot = c.Slot(i);
    ASSERT_EQ(slot.filePos, at) << "slot " << i << " follows the one before";
    ASSERT_TRUE(slot.state == SlotRecord || slot.state == SlotFree) << i;
    ASSERT_EQ(slot.summary != nullptr, slot.state == SlotRecord) << i;
    records += slot.state == SlotRecord;
    at += slot.blockSize;
    if (justOpened && i > 1 && slot.state == SlotFree && c.Slot(i - 1).state == SlotFree) {
      EXPECT_GT(slot.blockSize + c.Slot(i - 1).blockSize, 32768) << "unmerged free blocks at " << i;
    }
  }
  for (int i = c.blockCount + 1; i <= kMaxBlocks; ++i) {
    ASSERT_EQ(c.Slot(i).state, SlotEmpty) << i;
  }
  EXPECT_EQ(at, image.size()) << "the file ends where the last slot ends";
  EXPECT_EQ(records, c.recordCount);
  EXPECT_FALSE(c.headerDirty);
  Chain chain = ReadChain(image);
  ASSERT_TRUE(chain.complete);
  ASSERT_EQ(chain.count, c.blockCount);

  // Every step: the summaries name exactly the model's records.
  std::vector<std::string> titles, modelTitles;
  for (int i = 1; i <= c.blockCount; ++i) {
    if (c.Slot(i).state == SlotRecord) titles.push_back(c.Slot(i).summary->title);
  }
  for (const CatalogRecord& record : model) modelTitles.push_back(record.title);
  std::sort(titles.begin(), titles.end());
  std::sort(modelTitles.begin(), modelTitles.end());
  ASSERT_EQ(titles, modelTitles);
  if (!readRecords) return;
  std::vector<CatalogRecord> stored;
  for (int i = 1; i <= c.blockCount; ++i) {
    if (c.Slot(i).state != SlotRecord) continue;
    CatalogRecord record;
    ASSERT_EQ(rig.store.LoadRecord(i, &record), StoreOk);
    const RecordSummary& summary = *c.Slot(i).summary;
    EXPECT_EQ(summary.title, record.title);
    EXPECT_EQ(summary.keywords, record.keywords);
    EXPECT_EQ(summary.category, record.category);
    EXPECT_EQ(summary.referenceCode, ReferenceCode(record.reference));
    stored.push_back(std::move(record));
  }
  std::vector<CatalogRecord> expected = model;
  auto byTitle = [](const CatalogRecord& a, const CatalogRecord& b) { return a.title < b.title; };
  std::sort(stored.begin(), stored.end(), byTitle);
  std::sort(expected.begin(), expected.end(), byTitle);
  ASSERT_EQ(stored, expected);
}

// Some records carry a reference kept as a compact code: an issue of the
// magazine or a bracketed number, typed in one of its forms. The model holds
// the text the record reads back as.
struct DrawnReference {
  std::string typed;
  std::string readBack;
};
DrawnReference DrawReference(std::mt19937& random) {
  const int n = static_cast<int>(random() % 128);
  const bool issue = random() % 2 == 0 || n == 0;  // "[0]" would be plain text
  const std::string prefix(issue ? "Trimestra n°"_cp437 : "Réf. ["_cp437);
  const char* close = issue ? "" : "]";
  char typed[40], readBack[40];
  std::snprintf(typed, sizeof typed, random() % 2 ? "%s%d%s " : "%s%4d%s", prefix.c_str(), n, close);
  std::snprintf(readBack, sizeof readBack, "%s%4d%s", prefix.c_str(), n, close);
  return {typed, readBack};
}

TEST(StoreModel, RandomSavesDeletesAndReopens) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    StoreRig rig;
    ASSERT_EQ(rig.store.CreateCatalogFile(), StoreOk);
    std::vector<CatalogRecord> model;
    int nextId = 0;
    for (int step = 0; step < 1500; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      int dice = static_cast<int>(random() % 100);
      bool reopened = false;
      // Phases of mostly saves then mostly deletions: long runs of records
      // build up, and freeing them makes free blocks that reach the merge
      // limits.
      const bool growing = step / 300 % 2 == 0;
      if (dice < (growing ? 75 : 20) || model.empty()) {
        // At least 25 bytes, so that the title holds the record's own tag.
        size_t length = dice % 2 == 0 ? 735 : 25 + random() % 711;
        CatalogRecord record = SampleRecord(nextId++, length);
        std::string readBack = record.reference;
        if (random() % 3 == 0) {
          DrawnReference drawn = DrawReference(random);
          record.reference = drawn.typed;
          readBack = drawn.readBack;
        }
        int slot = rig.Save(record);
        ASSERT_GT(slot, 0);
        ASSERT_EQ(rig.catalog->Slot(slot).state, SlotRecord);
        record.reference = readBack;
        model.push_back(record);
      } else if (dice < 96) {
        CatalogRecord victim = model[random() % model.size()];
        int slot = 0;
        for (int i = 1; i <= rig.catalog->blockCount && !slot; ++i) {
          if (rig.catalog->Slot(i).state == SlotRecord && rig.catalog->Slot(i).summary->title == victim.title) slot = i;
        }
        ASSERT_GT(slot, 0);
        ASSERT_EQ(rig.store.DeleteRecord(&slot), StoreOk);
        std::erase(model, victim);
      } else {
        rig.store.CloseCatalog();
        ASSERT_EQ(rig.store.LoadCatalog(), StoreOk);
        reopened = true;
      }
      // Reading every record back is the slow part: after a reopen, and
      // every few steps.
      ExpectTableSound(rig, model, reopened, reopened || step % 8 == 0);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace varnelle
