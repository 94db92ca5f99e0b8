#include "catalog/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/header_text.h"
#include "support/catalog_fixture.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

using Blocks = std::vector<BlockSpec>;
constexpr uint8_t R = SlotRecord;
constexpr uint8_t F = SlotFree;

uint16_t StoredCount(const std::string& image) {
  return static_cast<uint16_t>(static_cast<uint8_t>(image[118]) | static_cast<uint8_t>(image[119]) << 8);
}

// The table as (size, state) pairs, to compare with a layout.
std::vector<std::pair<uint32_t, uint8_t>> Table(const Catalog& catalog) {
  std::vector<std::pair<uint32_t, uint8_t>> out;
  uint32_t at = kFirstBlockOffset;
  for (int i = 1; i <= catalog.blockCount; ++i) {
    EXPECT_EQ(catalog.Slot(i).filePos, at) << "slot " << i;
    at += catalog.Slot(i).blockSize;
    out.emplace_back(catalog.Slot(i).blockSize, catalog.Slot(i).state);
  }
  EXPECT_EQ(catalog.slots[catalog.blockCount].state, SlotEmpty);
  return out;
}

// The image's counted chain as (size, state) pairs.
std::vector<std::pair<uint32_t, uint8_t>> OnDisk(const std::string& image) {
  std::vector<std::pair<uint32_t, uint8_t>> out;
  Chain chain = ReadChain(image);
  EXPECT_TRUE(chain.complete);
  EXPECT_EQ(chain.end, chain.fileSize) << "the file ends where its last block ends";
  for (const ImageBlock& b : chain.blocks) out.emplace_back(b.size, b.state);
  return out;
}

TEST(StoreCreate, NewCatalogueIsTheHeaderAndACountOfZero) {
  StoreRig rig;
  ASSERT_EQ(rig.store.CreateCatalogFile(), StoreOk);
  EXPECT_TRUE(rig.catalog->catalogOpen);
  EXPECT_FALSE(rig.catalog->headerDirty);
  std::string expected = BuildHeaderText("Varnelle", "Essai") + std::string(2, '\0');
  EXPECT_EQ(rig.File(), expected);
  EXPECT_EQ(rig.File().size(), 120u);

  // The first record goes to offset 120 and the count follows at once.
  CatalogRecord record = SampleRecord(1, 40);
  EXPECT_EQ(rig.Save(record), 1);
  EXPECT_EQ(rig.catalog->Slot(1).filePos, 120u);
  EXPECT_EQ(StoredCount(rig.File()), 1);
  EXPECT_FALSE(rig.catalog->headerDirty);

  StoreRig again;
  ASSERT_EQ(again.Open(rig.File()), StoreOk);
  EXPECT_EQ(again.Records(), std::vector<CatalogRecord>{record});
  ASSERT_EQ(again.ui.progressOpens.size(), 1u);
  EXPECT_EQ(again.ui.progressOpens[0].total, 1);
  EXPECT_EQ(again.ui.progressOpens[0].title, "chargement");
  EXPECT_EQ(again.ui.progressOpens[0].text, "Charge: \"TEST.KAT\"...");
}

TEST(StoreCreate, FailedCreationLeavesNothingOpenNorAFile) {
  for (IoKind kind : {IoKind::kCreate, IoKind::kWrite, IoKind::kCommit}) {
    StoreRig rig;
    rig.faults.FailNth(kind, 1, dos::kWriteFault, true);
    EXPECT_EQ(rig.store.CreateCatalogFile(), ErrWrite);
    EXPECT_FALSE(rig.catalog->catalogOpen);
    EXPECT_EQ(rig.memory.OpenHandles(), 0);
    EXPECT_FALSE(rig.memory.Exists(kCatalogName)) << "a partial file stays in the way of a retry";
    rig.faults.ClearFault();
    EXPECT_EQ(rig.store.CreateCatalogFile(), StoreOk);
  }
  // A full disk: the header is cut short.
  StoreRig full;
  full.memory.SetSizeLimit(100);
  EXPECT_EQ(full.store.CreateCatalogFile(), ErrWrite);
  EXPECT_FALSE(full.memory.Exists(kCatalogName));
}

// The callers look for the name first, but a file may come in between, or
// be there unseen (a dangling link): the store never replaces it, and tells
// the caller the name was taken.
TEST(StoreCreate, AFileThatIsThereByNowIsNeitherReplacedNorDeleted) {
  StoreRig rig;
  rig.memory.SetFile(kCatalogName, "garder");
  bool nameTaken = false;
  EXPECT_EQ(rig.store.CreateCatalogFile(&nameTaken), ErrWrite);
  EXPECT_TRUE(nameTaken);
  EXPECT_FALSE(rig.catalog->catalogOpen);
  EXPECT_EQ(rig.memory.OpenHandles(), 0);
  EXPECT_EQ(rig.File(), "garder");

  // A failure of the disk is not a taken name.
  StoreRig failing;
  failing.faults.FailNth(IoKind::kCreate, 1, dos::kWriteFault, false);
  EXPECT_EQ(failing.store.CreateCatalogFile(&nameTaken), ErrWrite);
  EXPECT_FALSE(nameTaken);
}

TEST(StoreSave, SummaryMatchesTheRecordAndReloads) {
  StoreRig rig;
  ASSERT_EQ(rig.store.CreateCatalogFile(), StoreOk);
  CatalogRecord record = SampleRecord(3, 100);
  record.title = "Jeu de dames   ";
  record.keywords = "Jeux,\xFF" "Dames ";
  record.reference = "Trimestra n°  12"_cp437;
  ASSERT_EQ(rig.Save(record), 1);
  const RecordSummary* summary = rig.catalog->Slot(1).summary;
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->title, "Jeu de dames");
  EXPECT_EQ(summary->keywords, "Jeux,\xFF" "Dames");
  EXPECT_EQ(summary->referenceCode, 140);
  EXPECT_EQ(summary->category, record.category);
  // Too long a title is cut to 60 as it is stored, trailing space and all.
  CatalogRecord longTitle = SampleRecord(4, 30);
  longTitle.title = std::string(59, 'a') + "  " + std::string(20, 'b');
  ASSERT_EQ(rig.Save(longTitle), 2);
  EXPECT_EQ(rig.catalog->Slot(2).summary->title, std::string(59, 'a') + " ");

  StoreRig again;
  ASSERT_EQ(again.Open(rig.File()), StoreOk);
  const RecordSummary* loaded = again.catalog->Slot(1).summary;
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->title, summary->title);
  EXPECT_EQ(loaded->keywords, summary->keywords);
  EXPECT_EQ(loaded->referenceCode, summary->referenceCode);
  EXPECT_EQ(loaded->category, summary->category);
  EXPECT_EQ(again.catalog->Slot(2).summary->title, rig.catalog->Slot(2).summary->title);
  ASSERT_NE(again.index.firstKeyword, nullptr);
  EXPECT_EQ(again.index.firstKeyword->keyword(), "Dames");
}

TEST(StoreSave, SmallestAndLargestBlocks) {
  StoreRig rig;
  ASSERT_EQ(rig.store.CreateCatalogFile(), StoreOk);
  ASSERT_EQ(rig.Save(CatalogRecord{}), 1);
  ASSERT_EQ(rig.Save(SampleRecord(2, 735)), 2);
  EXPECT_EQ(OnDisk(rig.File()), (std::vector<std::pair<uint32_t, uint8_t>>{{18, R}, {738, R}}));

  // A 742-byte block (735 bytes and 4 slack) loads; one byte more is damage.
  StoreRig big;
  ASSERT_EQ(big.Open(BuildCatalog({{R, 742, 5}, {R, 18, 6}})), StoreOk);
  EXPECT_EQ(big.Records(), (std::vector<CatalogRecord>{SampleRecord(5, 735), SampleRecord(6, 15)}));
  StoreRig damaged;
  EXPECT_EQ(damaged.Open(BuildCatalog({{R, 743, 5}})), ErrDamaged);
  EXPECT_FALSE(damaged.catalog->catalogOpen);
}

TEST(StoreSave, FreeBlockTakenWholeOrSplit) {
  struct Case {
    size_t freeSize;
    std::vector<std::pair<uint32_t, uint8_t>> after;
  };
  const Case cases[] = {
      {200, {{200, R}, {18, R}}},
      {203, {{203, R}, {18, R}}},            // a remainder under 5 bytes goes with the record
      {204, {{204, R}, {18, R}}},
      {205, {{200, R}, {5, F}, {18, R}}},    // 5 bytes stay free: 2 data bytes
      {199, {{199, F}, {18, R}, {200, R}}},  // too small: appended
  };
  for (const Case& c : cases) {
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog({{F, c.freeSize}, {R, 18, 1}})), StoreOk);
    CatalogRecord record = SampleRecord(7, 197);
    int slot = rig.Save(record);
    EXPECT_EQ(slot, c.freeSize >= 200 ? 1 : 3) << c.freeSize;
    EXPECT_EQ(Table(*rig.catalog), c.after) << c.freeSize;
    EXPECT_EQ(OnDisk(rig.File()), c.after) << c.freeSize;
    EXPECT_EQ(StoredCount(rig.File()), c.after.size());
    EXPECT_EQ(rig.catalog->recordCount, 2);
    CatalogRecord back;
    ASSERT_EQ(rig.store.LoadRecord(slot, &back), StoreOk);
    EXPECT_EQ(back, record);
    if (c.freeSize == 203) {
      // The prefix counts the record and its 3 slack bytes.
      EXPECT_EQ(static_cast<uint8_t>(rig.File()[120]), 200);
    }
  }
}

// A layout of n blocks: records of 18 bytes, with the given free blocks.
Blocks FullTable(int n, std::vector<std::pair<int, size_t>> freeBlocks) {
  Blocks blocks(n, BlockSpec{R, 18, 0});
  for (int i = 0; i < n; ++i) blocks[i].seed = i;
  for (auto [at, size] : freeBlocks) blocks[at] = BlockSpec{F, size};
  return blocks;
}

TEST(StoreSave, BlockTableLimit) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, size_t>> freeBlocks;
    StoreStatus expected;
    int slot;  // where the record goes, after a success
  };
  const Case cases[] = {
      {"no free block", {}, ErrTableFull, 0},
      {"first fit leaves 4 bytes", {{10, 204}, {20, 200}}, StoreOk, 11},
      {"first fit would leave 5 bytes", {{10, 205}, {20, 200}}, ErrTableFull, 0},
  };
  for (const Case& c : cases) {
    StoreRig rig;
    rig.memory.SetDiskFree(0);  // the table decides before the disk is asked
    ASSERT_EQ(rig.Open(BuildCatalog(FullTable(kMaxBlocks, c.freeBlocks))), StoreOk) << c.what;
    ASSERT_EQ(rig.catalog->blockCount, kMaxBlocks);
    std::string before = rig.File();
    int slot = 0;
    EXPECT_EQ(rig.store.SaveRecord(SampleRecord(9, 197), &slot), c.expected) << c.what;
    EXPECT_EQ(slot, c.slot) << c.what;
    EXPECT_EQ(rig.catalog->blockCount, kMaxBlocks);
    if (c.expected != StoreOk) {
      EXPECT_EQ(rig.File(), before) << c.what;
      rig.store.ShowStoreError(c.expected);
      ASSERT_EQ(rig.ui.messages.size(), 1u);
      EXPECT_EQ(rig.ui.messages[0].second, "ce catalogue (bravo !). Veuillez créer un nouveau catalogue."_cp437);
    }
  }
}

TEST(StoreSave, AppendNeedsMoreFreeSpaceThanTheBlock) {
  struct Case {
    int64_t diskFree;
    StoreStatus expected;
  };
  // The block is 60 + 3 bytes.
  const Case cases[] = {
      {-1, ErrDiskFull}, {0, ErrDiskFull}, {63, ErrDiskFull}, {64, StoreOk}, {int64_t{1} << 40, StoreOk}};
  for (const Case& c : cases) {
    StoreRig rig;
    ASSERT_EQ(rig.store.CreateCatalogFile(), StoreOk);
    rig.memory.SetDiskFree(c.diskFree);
    EXPECT_EQ(rig.store.SaveRecord(SampleRecord(1, 60)), c.expected) << c.diskFree;
    EXPECT_EQ(rig.File().size(), c.expected == StoreOk ? 183u : 120u);
  }
}

TEST(StoreDelete, MergesTruncatesAndCommits) {
  struct Case {
    const char* what;
    Blocks before;
    int slot;
    int slotAfter;
    std::vector<std::pair<uint32_t, uint8_t>> after;
  };
  const Case cases[] = {
      {"alone", {{R, 40, 1}, {R, 50, 2}, {R, 60, 3}}, 2, 2, {{40, R}, {50, F}, {60, R}}},
      {"free before", {{F, 40}, {R, 50, 2}, {R, 60, 3}}, 2, 1, {{90, F}, {60, R}}},
      {"free after", {{R, 40, 1}, {R, 50, 2}, {F, 60}, {R, 20, 4}}, 2, 2, {{40, R}, {110, F}, {20, R}}},
      {"between two free", {{F, 40}, {R, 50, 2}, {F, 60}, {R, 20, 4}}, 2, 1, {{150, F}, {20, R}}},
      {"last block", {{R, 40, 1}, {R, 50, 2}}, 2, 2, {{40, R}}},
      {"last after free", {{R, 40, 1}, {F, 30}, {R, 50, 3}}, 3, 2, {{40, R}}},
      {"only record", {{R, 40, 1}}, 1, 1, {}},
      {"merge stays below 32768", {{F, 32700}, {R, 68, 2}, {R, 20, 3}}, 2, 2, {{32700, F}, {68, F}, {20, R}}},
      {"merge just below 32768", {{F, 32699}, {R, 68, 2}, {R, 20, 3}}, 2, 1, {{32767, F}, {20, R}}},
  };
  for (const Case& c : cases) {
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog(c.before)), StoreOk) << c.what;
    std::vector<CatalogRecord> kept = rig.Records();
    CatalogRecord gone;
    ASSERT_EQ(rig.store.LoadRecord(c.slot, &gone), StoreOk);
    std::erase(kept, gone);
    int slot = c.slot;
    EXPECT_EQ(rig.store.DeleteRecord(&slot), StoreOk) << c.what;
    EXPECT_EQ(slot, c.slotAfter) << c.what;
    EXPECT_EQ(Table(*rig.catalog), c.after) << c.what;
    // Committed at once, so the file opens as it is, even without a close.
    EXPECT_FALSE(rig.catalog->headerDirty) << c.what;
    EXPECT_EQ(OnDisk(rig.File()), c.after) << c.what;
    EXPECT_EQ(StoredCount(rig.File()), c.after.size()) << c.what;
    EXPECT_EQ(rig.File().find(gone.title), std::string::npos) << "the record's bytes are wiped: " << c.what;
    StoreRig again;
    ASSERT_EQ(again.Open(rig.File()), StoreOk) << c.what;
    EXPECT_EQ(again.Records(), kept) << c.what;
  }
}

TEST(StoreDelete, RefusesSlotsThatHoldNoRecord) {
  StoreRig rig;
  ASSERT_EQ(rig.Open(BuildCatalog({{F, 40}, {R, 40, 1}})), StoreOk);
  std::string before = rig.File();
  for (int slot : {0, 1, 3, -5}) {
    int s = slot;
    EXPECT_EQ(rig.store.DeleteRecord(&s), ErrWrite) << slot;
    EXPECT_EQ(s, slot);
  }
  EXPECT_EQ(rig.File(), before);
  EXPECT_EQ(rig.catalog->recordCount, 1);
}

TEST(StoreLoad, MergesFreeBlocksUpTo32768AndLowersTheCountAtOnce) {
  struct Case {
    Blocks blocks;
    std::vector<std::pair<uint32_t, uint8_t>> after;
  };
  const Case cases[] = {
      {{{F, 16384}, {F, 16384}}, {{32768, F}}},
      {{{F, 16384}, {F, 16385}}, {{16384, F}, {16385, F}}},
      {{{R, 30, 1}, {F, 10}, {F, 20}, {F, 30}, {R, 40, 2}}, {{30, R}, {60, F}, {40, R}}},
  };
  for (const Case& c : cases) {
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog(c.blocks)), StoreOk);
    EXPECT_EQ(Table(*rig.catalog), c.after);
    EXPECT_EQ(OnDisk(rig.File()), c.after);
    EXPECT_EQ(StoredCount(rig.File()), c.after.size());
    EXPECT_FALSE(rig.catalog->headerDirty);
  }
}

TEST(StoreLoad, RefusesFilesThatDoNotHoldTheirCount) {
  struct Case {
    const char* what;
    std::string image;
    StoreStatus expected;
  };
  std::string oversizeText = BuildCatalog({{R, 200, 1}});
  ASSERT_EQ(oversizeText[125], 60);
  oversizeText[125] = 61;  // the title claims 61 characters, all inside the block
  // The record of a 40-byte block: its title's length at 125, the last
  // description line's length at 158, the flags at 159.
  std::string titlePastEnd = BuildCatalog({{R, 40, 1}});
  titlePastEnd[125] = 40;
  std::string lastLinePastEnd = BuildCatalog({{R, 40, 1}});
  lastLinePastEnd[158] = 5;
  std::string badState = BuildCatalog({{R, 40, 1}, {R, 40, 2}});
  badState[120 + 40 + 2] = 3;
  const Case cases[] = {
      {"count one past the blocks", BuildCatalog({{R, 40, 1}, {F, 30}}, 3), ErrRead},
      {"count above the table", BuildCatalog({{R, 40, 1}}, 2501), ErrDamaged},
      {"record cut short", BuildCatalog({{R, 40, 1}}).substr(0, 150), ErrRead},
      {"free block past the end", BuildCatalog({{R, 40, 1}, {F, 30}}).substr(0, 180), ErrRead},
      {"text longer than a field", oversizeText, ErrDamaged},
      {"title past the block", titlePastEnd, ErrDamaged},
      {"last text past the block", lastLinePastEnd, ErrDamaged},
      {"neither record nor free", badState, ErrDamaged},
      {"header only", BuildCatalog({}).substr(0, 119), ErrDamaged},
      {"block size past 65535", BuildCatalog({{R, 40, 1}}, 2) + std::string("\xFF\xFF\x02", 3), ErrDamaged},
  };
  for (const Case& c : cases) {
    StoreRig rig;
    EXPECT_EQ(rig.Open(c.image), c.expected) << c.what;
    EXPECT_TRUE(rig.ui.prompts.empty()) << c.what;
    EXPECT_FALSE(rig.catalog->catalogOpen) << c.what;
    EXPECT_EQ(rig.catalog->blockCount, 0) << c.what;
    EXPECT_EQ(rig.heap.Used(), 0) << "everything loaded is released: " << c.what;
    EXPECT_EQ(rig.File(), c.image) << "a refused file is not written: " << c.what;
    EXPECT_EQ(rig.memory.OpenHandles(), 0) << c.what;
  }
  StoreRig missing;
  missing.store.catalog().entry.name = "AUTRE";
  EXPECT_EQ(missing.store.LoadCatalog(), ErrRead);
}

// Files that are not catalogues, whatever their bytes 118 and 119 say, are
// refused as damaged and left as they were.
TEST(StoreLoad, RefusesFilesThatAreNotCatalogues) {
  std::ifstream program("/bin/true", std::ios::binary);
  const std::string binary((std::istreambuf_iterator<char>(program)), std::istreambuf_iterator<char>());
  ASSERT_GT(binary.size(), 120u);
  std::string otherProduct = BuildCatalog({{R, 40, 1}});
  otherProduct.replace(23, 8, "Varnelli");
  std::string text;
  for (int i = 0; i < 20; ++i) text += "Ligne de texte ordinaire\r\n";
  const std::string images[] = {binary, text, "", BuildCatalog({{R, 40, 1}}).substr(0, 119),
                                std::string(120, '\0'), otherProduct};
  for (const std::string& image : images) {
    SCOPED_TRACE(image.substr(0, 30));
    StoreRig rig;
    EXPECT_EQ(rig.Open(image), ErrDamaged);
    EXPECT_FALSE(rig.catalog->catalogOpen);
    EXPECT_EQ(rig.File(), image);
    EXPECT_EQ(rig.faults.Count(IoKind::kWrite) + rig.faults.Count(IoKind::kTruncate), 0);
    EXPECT_EQ(rig.memory.OpenHandles(), 0);
  }
}

TEST(StoreLoad, TakesBackWholeBlocksPastTheCountOnlyUpToTheEnd) {
  // What a change cut short before its count was committed leaves.
  const std::string image = BuildCatalog({{R, 40, 1}, {R, 50, 2}, {F, 30}}, 1);
  StoreRig rig;
  ASSERT_EQ(rig.Open(image), StoreOk);
  EXPECT_EQ(rig.Records(), (std::vector<CatalogRecord>{SampleRecord(1, 37), SampleRecord(2, 47)}));
  EXPECT_EQ(rig.catalog->blockCount, 3);
  EXPECT_EQ(StoredCount(rig.File()), 3);
  EXPECT_FALSE(rig.catalog->headerDirty);

  // Followed by bytes that are no whole block, the blocks after the count
  // are not taken back: those bytes may be all that is left of them.
  StoreRig torn;
  ASSERT_EQ(torn.Open(image + std::string("\x10\x00\x01xy", 5)), StoreOk);
  EXPECT_EQ(torn.Records(), std::vector<CatalogRecord>{SampleRecord(1, 37)});
  EXPECT_EQ(torn.catalog->blockCount, 1);
  // The next append cuts them off before it writes: nothing is left behind
  // it to pass for a block.
  ASSERT_EQ(torn.Save(SampleRecord(3, 40)), 2);
  EXPECT_EQ(OnDisk(torn.File()), (std::vector<std::pair<uint32_t, uint8_t>>{{40, R}, {43, R}}));
}

// Found by fuzzing: a file whose count is 0 and whose stale blocks do not
// end with it must not bring back a record that was never saved.
TEST(StoreLoad, StaleBlocksBeforeBytesThatAreNoBlockStayOut) {
  CatalogRecord stale;
  stale.title = "Titre 0";
  std::string image = BuildCatalog({}, 0);
  const std::string encoded = EncodeRecord(stale);
  image += std::string{static_cast<char>(encoded.size()), 0, static_cast<char>(SlotRecord)} + encoded;
  image += std::string{static_cast<char>(200), 0, static_cast<char>(SlotFree)};
  image.resize(297, '\0');
  StoreRig rig;
  ASSERT_EQ(rig.Open(image), StoreOk);
  EXPECT_EQ(rig.catalog->recordCount, 0);
  EXPECT_EQ(rig.catalog->blockCount, 0);
  EXPECT_FALSE(rig.index.HasKeywords());
}

TEST(StoreLoad, OpeningForReadingNeverWrites) {
  const std::string image = BuildCatalog({{R, 40, 1}, {F, 30}, {F, 20}, {R, 50, 2}, {F, 60}}, 4);
  StoreRig rig;
  rig.memory.SetFile(kCatalogName, image);
  ASSERT_EQ(rig.store.LoadCatalog(OpenMode::kRead), StoreOk);
  // Merged and taken back in the table only.
  EXPECT_EQ(Table(*rig.catalog), (std::vector<std::pair<uint32_t, uint8_t>>{{40, R}, {50, F}, {50, R}, {60, F}}));
  EXPECT_EQ(rig.Records(), (std::vector<CatalogRecord>{SampleRecord(1, 37), SampleRecord(2, 47)}));
  EXPECT_FALSE(rig.catalog->headerDirty);
  int slot = 1;
  EXPECT_EQ(rig.store.DeleteRecord(&slot), ErrWrite);
  EXPECT_EQ(rig.store.SaveRecord(SampleRecord(3, 20)), ErrWrite);
  EXPECT_EQ(rig.store.WriteHeader(), ErrWrite);
  EXPECT_EQ(rig.store.CommitCount(), ErrWrite);
  EXPECT_EQ(rig.store.WriteFreeBlock(rig.catalog->Slot(2)), ErrWrite);
  EXPECT_EQ(rig.catalog->recordCount, 2);
  rig.store.CloseCatalog();
  EXPECT_EQ(rig.faults.Count(IoKind::kWrite) + rig.faults.Count(IoKind::kTruncate) + rig.faults.Count(IoKind::kCommit), 0);
  EXPECT_EQ(rig.File(), image);
  // The same file opened for writing is tidied as before.
  ASSERT_EQ(rig.store.LoadCatalog(), StoreOk);
  EXPECT_EQ(OnDisk(rig.File()), Table(*rig.catalog));
}

TEST(StoreLoad, CancelAndLowMemoryReleaseEverything) {
  std::string image = BuildCatalog({{R, 40, 1}, {R, 40, 2}, {R, 40, 3}});
  StoreRig cancelled;
  cancelled.ui.cancelAtStep = 2;
  EXPECT_EQ(cancelled.Open(image), ErrCancelled);
  EXPECT_EQ(cancelled.ui.steps, (std::vector<uint16_t>{1, 2}));
  EXPECT_FALSE(cancelled.catalog->catalogOpen);
  EXPECT_EQ(cancelled.heap.Used(), 0);
  EXPECT_FALSE(cancelled.index.HasKeywords());

  // Stopped after a merge: merges are written only once the whole chain is
  // accepted, so the file is as it was, and opens with its records.
  const std::string merging = BuildCatalog({{F, 10}, {F, 20}, {R, 40, 1}, {R, 40, 2}});
  for (bool lowMemory : {false, true}) {
    StoreRig stopped;
    if (lowMemory) {
      stopped.heap.SetBudget(3072);
    } else {
      stopped.ui.cancelAtStep = 3;
    }
    EXPECT_EQ(stopped.Open(merging), lowMemory ? ErrNoMemory : ErrCancelled);
    EXPECT_EQ(stopped.File(), merging);
    StoreRig again;
    ASSERT_EQ(again.Open(stopped.File()), StoreOk) << lowMemory;
    EXPECT_EQ(again.Records(), (std::vector<CatalogRecord>{SampleRecord(1, 37), SampleRecord(2, 37)}));
  }

  // The margin is checked before each record block is read.
  for (int64_t budget : {3072, 3073}) {
    StoreRig rig;
    rig.heap.SetBudget(budget);
    EXPECT_EQ(rig.Open(BuildCatalog({{F, 30}, {R, 40, 1}})), budget == 3072 ? ErrNoMemory : StoreOk) << budget;
    if (budget == 3072) {
      EXPECT_EQ(rig.heap.Used(), 0);
    }
  }
}

// Damage further on is found before any merge is written.
TEST(StoreLoad, DamageAfterMergeableFreeBlocksLeavesTheFileUnchanged) {
  std::string image = BuildCatalog({{F, 10}, {F, 20}, {R, 40, 1}, {F, 10}, {F, 10}, {R, 40, 2}});
  image[kFirstBlockOffset + 10 + 20 + 40 + 10 + 10 + 2] = 9;  // the last block's state
  StoreRig rig;
  EXPECT_EQ(rig.Open(image), ErrDamaged);
  EXPECT_EQ(rig.File(), image);
  EXPECT_FALSE(rig.catalog->catalogOpen);
}

TEST(StoreLoad, StickyKeywordCountsAndRelease) {
  StoreRig maker;
  ASSERT_EQ(maker.Open(BuildCatalog({})), StoreOk);
  for (int i = 0; i < 300; ++i) {
    CatalogRecord record = SampleRecord(i, 20);
    record.keywords = "Jeux";
    ASSERT_EQ(maker.store.SaveRecord(record), StoreOk);
  }
  StoreRig rig;
  ASSERT_EQ(rig.Open(maker.File()), StoreOk);
  ASSERT_NE(rig.index.firstKeyword, nullptr);
  EXPECT_EQ(rig.index.firstKeyword->useCount, 255);
  rig.store.CloseCatalog();
  EXPECT_FALSE(rig.index.HasKeywords());
  EXPECT_EQ(rig.heap.Used(), 0);
}

TEST(StoreClose, NoticeAboveFiftyBlocksAndCountCommitted) {
  for (int blocks : {50, 51}) {
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog(FullTable(blocks, {}))), StoreOk);
    rig.store.CloseCatalog();
    if (blocks > 50) {
      EXPECT_EQ(rig.ui.notices, std::vector<std::string>{std::string("Catalogue courant mis à jour."_cp437)});
      EXPECT_EQ(rig.ui.noticesClosed, 1);
    } else {
      EXPECT_TRUE(rig.ui.notices.empty());
    }
    EXPECT_TRUE(rig.ui.messages.empty());
    EXPECT_FALSE(rig.catalog->catalogOpen);
    EXPECT_EQ(rig.memory.OpenHandles(), 0);
    EXPECT_EQ(rig.heap.Used(), 0);
  }
}

TEST(StoreClose, FlushCommitsAndKeepsTheTable) {
  StoreRig rig;
  ASSERT_EQ(rig.Open(BuildCatalog({{R, 40, 1}, {R, 40, 2}})), StoreOk);
  rig.catalog->entry.description = "Nouvelle description";
  ASSERT_EQ(rig.store.WriteHeader(), StoreOk);
  EXPECT_TRUE(rig.catalog->headerDirty);
  rig.store.FlushCatalog();
  EXPECT_FALSE(rig.catalog->headerDirty);
  EXPECT_EQ(rig.memory.OpenHandles(), 0);
  EXPECT_NE(rig.catalog->Slot(1).summary, nullptr);
  EXPECT_TRUE(rig.ui.notices.empty());
  EXPECT_TRUE(rig.ui.messages.empty());
  EXPECT_EQ(rig.File().substr(0, 118), BuildHeaderText("Varnelle", "Nouvelle description"));
  EXPECT_EQ(StoredCount(rig.File()), 2);

  // The table kept is no way back into the closed file.
  const std::string flushed = rig.File();
  rig.faults.ResetCounts();
  CatalogRecord record;
  int slot = 1;
  EXPECT_EQ(rig.store.LoadRecord(1, &record), ErrRead);
  EXPECT_EQ(rig.store.DeleteRecord(&slot), ErrWrite);
  EXPECT_EQ(rig.store.SaveRecord(SampleRecord(3, 20)), ErrWrite);
  EXPECT_EQ(rig.store.WriteHeader(), ErrWrite);
  EXPECT_EQ(rig.faults.Count(IoKind::kAny), 0);
  EXPECT_EQ(rig.File(), flushed);
  EXPECT_EQ(rig.catalog->recordCount, 2);
}

TEST(StoreSave, AFailedCountCommitKeepsTheRecord) {
  StoreRig rig;
  ASSERT_EQ(rig.store.CreateCatalogFile(), StoreOk);
  rig.faults.FailNth(IoKind::kCommit, 1, dos::kWriteFault, true);
  CatalogRecord record = SampleRecord(4, 50);
  EXPECT_EQ(rig.Save(record), 1);
  EXPECT_TRUE(rig.catalog->headerDirty);
  EXPECT_EQ(rig.catalog->recordCount, 1);
  rig.faults.ClearFault();
  rig.store.CloseCatalog();
  StoreRig again;
  ASSERT_EQ(again.Open(rig.File()), StoreOk);
  EXPECT_EQ(again.Records(), std::vector<CatalogRecord>{record});
}

TEST(StoreSave, AHeaderWrittenAfterAFailedCommitNeverCountsUnsyncedBlocks) {
  // The count in a rewritten header covers the record whose commit failed:
  // whatever part of the unsynced writes a power cut keeps, the file opens.
  StoreRig rig;
  ASSERT_EQ(rig.Open(BuildCatalog({{R, 40, 1}})), StoreOk);
  rig.memory.StartJournal(kCatalogName);
  rig.faults.FailNth(IoKind::kCommit, 1, dos::kWriteFault, false);
  ASSERT_EQ(rig.Save(SampleRecord(2, 50)), 2);
  ASSERT_TRUE(rig.catalog->headerDirty);
  rig.catalog->entry.description = "Autre";
  ASSERT_EQ(rig.store.WriteHeader(), StoreOk);
  for (const PowerCut& cut : PowerCutImages(rig.memory, kCatalogName)) {
    StoreRig again;
    EXPECT_EQ(again.Open(cut.image), StoreOk) << "power cut after " << cut.after << " changes";
  }
}

// A deletion that fails before the freed block's prefix or the cut reaches
// the disk keeps the record in the table as in the file. Before, the table
// let it go: a save then took its slot or appended after it, and the file
// reopened with the deleted (or replaced) record back.
TEST(StoreDelete, AFailedDeletionLeavesTheTableAsTheFileHasIt) {
  struct Case {
    const char* what;
    Blocks before;
    int slot;
    IoKind kind;
    int nth;
    bool removed;  // the prefix is on the disk: the record is gone from both
  };
  const Blocks alone = {{R, 40, 1}, {R, 50, 2}, {R, 60, 3}};
  const Blocks merging = {{F, 40}, {R, 50, 2}, {F, 60}, {R, 60, 3}};
  const Blocks last = {{R, 40, 1}, {F, 30}, {R, 50, 3}};
  const Case cases[] = {
      {"the free prefix", alone, 2, IoKind::kWrite, 1, false},
      {"its sync, after the prefix is written", alone, 2, IoKind::kCommit, 1, true},
      {"the wiping zeros", alone, 2, IoKind::kWrite, 2, true},
      {"the sync before the lower count", merging, 2, IoKind::kCommit, 1, false},
      {"the lower count of a merge", merging, 2, IoKind::kWrite, 1, false},
      {"the merged block's prefix", merging, 2, IoKind::kWrite, 2, false},
      {"the lower count before a cut", last, 3, IoKind::kWrite, 1, false},
      {"the cut", last, 3, IoKind::kTruncate, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("failing: ") + c.what);
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog(c.before)), StoreOk);
    const auto table = Table(*rig.catalog);
    const std::vector<CatalogRecord> before = rig.Records();
    CatalogRecord gone;
    ASSERT_EQ(rig.store.LoadRecord(c.slot, &gone), StoreOk);
    rig.faults.FailNth(c.kind, c.nth, dos::kWriteFault, false);
    int slot = c.slot;
    EXPECT_EQ(rig.store.DeleteRecord(&slot), ErrWrite);
    rig.faults.ClearFault();
    if (c.removed) {
      std::vector<CatalogRecord> kept = before;
      std::erase(kept, gone);
      EXPECT_EQ(rig.Records(), kept);
      EXPECT_EQ(rig.catalog->Slot(slot).state, SlotFree);
    } else {
      EXPECT_EQ(slot, c.slot);
      EXPECT_EQ(Table(*rig.catalog), table);
      EXPECT_EQ(rig.Records(), before);
      EXPECT_NE(rig.catalog->Slot(c.slot).summary, nullptr);
    }
    // A save into the free space and an append, then a reopen: the file
    // holds what the table does, the record once or not at all.
    ASSERT_GT(rig.Save(SampleRecord(4, 20)), 0);
    ASSERT_GT(rig.Save(SampleRecord(5, 400)), 0);
    const std::vector<CatalogRecord> live = rig.Records();
    EXPECT_EQ(std::count(live.begin(), live.end(), gone), c.removed ? 0 : 1);
    rig.store.CloseCatalog();
    StoreRig again;
    ASSERT_EQ(again.Open(rig.File()), StoreOk);
    EXPECT_EQ(again.Records(), live);
    // And the deletion, tried again, goes through.
    if (!c.removed) {
      int retry = 0;
      for (int i = 1; i <= again.catalog->blockCount; ++i) {
        CatalogRecord r;
        if (again.catalog->Slot(i).state == SlotRecord && again.store.LoadRecord(i, &r) == StoreOk && r == gone) retry = i;
      }
      ASSERT_GT(retry, 0);
      EXPECT_EQ(again.store.DeleteRecord(&retry), StoreOk);
      const std::vector<CatalogRecord> after = again.Records();
      EXPECT_EQ(std::count(after.begin(), after.end(), gone), 0);
    }
  }
}

// A write that fails halfway (a full disk) leaves nothing after the chain:
// not even when cutting the file back fails too, since the next append cuts
// it first. Before, the next, shorter block overwrote only the start of the
// torn one, and the rest opened as a free block.
TEST(StoreSave, AFailedAppendLeavesNoTailToPassForABlock) {
  for (bool cutFails : {false, true}) {
    SCOPED_TRACE(cutFails ? "the cut fails too" : "the cut succeeds");
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog({{R, 40, 1}})), StoreOk);
    const uint32_t end = static_cast<uint32_t>(rig.File().size());
    rig.memory.SetSizeLimit(end + kTornTailCut);
    if (cutFails) rig.faults.FailNth(IoKind::kTruncate, 1, dos::kWriteFault, false);
    // Told as a full disk: the free space the store asked for was not there.
    EXPECT_EQ(rig.store.SaveRecord(TornTailRecord()), ErrDiskFull);
    EXPECT_EQ(rig.File().size(), cutFails ? end + kTornTailCut : end);
    rig.memory.SetSizeLimit(UINT32_MAX);
    EXPECT_EQ(rig.Save(SampleRecord(2, 32)), 2);
    EXPECT_EQ(OnDisk(rig.File()), (std::vector<std::pair<uint32_t, uint8_t>>{{40, R}, {35, R}}));
    // The retry stores the failed record once.
    EXPECT_EQ(rig.Save(TornTailRecord()), 3);
    StoreRig again;
    ASSERT_EQ(again.Open(rig.File()), StoreOk);
    EXPECT_EQ(again.Records(), (std::vector<CatalogRecord>{SampleRecord(1, 37), SampleRecord(2, 32), TornTailRecord()}));
    EXPECT_EQ(again.catalog->blockCount, 3) << "no block but the three saved";
  }
}

TEST(StoreSave, NoRoomForTheSummaryChangesNothing) {
  for (const Blocks& layout : {Blocks{{R, 40, 1}}, Blocks{{F, 300}, {R, 40, 1}}, Blocks{{F, 203}, {R, 40, 1}}}) {
    StoreRig rig;
    ASSERT_EQ(rig.Open(BuildCatalog(layout)), StoreOk);
    auto table = Table(*rig.catalog);
    rig.heap.SetBudget(rig.heap.Used());  // the next allocation fails
    EXPECT_EQ(rig.store.SaveRecord(SampleRecord(2, 197)), ErrNoMemory);
    EXPECT_EQ(Table(*rig.catalog), table);
    EXPECT_EQ(OnDisk(rig.File()), table);
    EXPECT_EQ(rig.catalog->recordCount, 1);
    rig.heap.SetBudget(-1);
    rig.store.CloseCatalog();
    StoreRig again;
    ASSERT_EQ(again.Open(rig.File()), StoreOk);
    EXPECT_EQ(again.Records(), std::vector<CatalogRecord>{SampleRecord(1, 37)});
  }
}

TEST(StoreSave, AFailedWriteIntoAFreeBlockLeavesItFree) {
  StoreRig rig;
  ASSERT_EQ(rig.Open(BuildCatalog({{F, 300}, {R, 40, 1}})), StoreOk);
  std::string before = rig.File();
  const int64_t heapBefore = rig.heap.Used();
  // The block's prefix, the free remainder's prefix and its zeros are
  // written, then the record fails (torn).
  rig.faults.SetTornBytes(10);
  rig.faults.FailNth(IoKind::kWrite, 4, dos::kWriteProtected, false);
  EXPECT_EQ(rig.store.SaveRecord(SampleRecord(2, 100)), ErrWrite);
  ASSERT_EQ(rig.ui.prompts.size(), 1u);
  EXPECT_EQ(rig.ui.prompts[0], "Le disque en C: est protégé en écriture. Opération annulée."_cp437);
  EXPECT_EQ(rig.File(), before);
  EXPECT_EQ(Table(*rig.catalog), (std::vector<std::pair<uint32_t, uint8_t>>{{300, F}, {40, R}}));
  EXPECT_EQ(rig.heap.Used(), heapBefore);
}

TEST(StoreRecord, FreeBlocksAreWipedInPiecesOf4096) {
  StoreRig rig;
  ASSERT_EQ(rig.Open(BuildCatalog({{R, 40, 1}, {F, 10003}})), StoreOk);
  std::string image = rig.File();
  image.replace(160 + 3, 10000, 10000, 'x');  // what the wipe must cover
  rig.memory.SetFile(kCatalogName, image);
  rig.faults.ResetCounts();
  ASSERT_EQ(rig.store.WriteFreeBlock(rig.catalog->Slot(2)), StoreOk);
  EXPECT_EQ(rig.faults.Count(IoKind::kWrite), 4);  // the prefix, 4096, 4096, 1808
  EXPECT_EQ(rig.File().substr(160), std::string("\x10\x27\x02", 3) + std::string(10000, '\0'));

  // A slot too small for a prefix has no data to wipe: nothing is written.
  image = rig.File();
  rig.faults.ResetCounts();
  EXPECT_EQ(rig.store.WriteFreeBlock(RecordSlot{160, 2, nullptr, SlotFree}), ErrWrite);
  EXPECT_EQ(rig.faults.Count(IoKind::kWrite), 0);
  EXPECT_EQ(rig.File(), image);
}

TEST(StoreRecord, LoadRecordRefusesDamage) {
  StoreRig rig;
  ASSERT_EQ(rig.Open(BuildCatalog({{R, 40, 1}, {F, 20}})), StoreOk);
  CatalogRecord record;
  for (int slot : {0, 2, 3}) EXPECT_EQ(rig.store.LoadRecord(slot, &record), ErrRead) << slot;
  // A record slot no block can have is not read into the block's buffer.
  for (uint16_t size : {2, 743}) {
    const RecordSlot kept = rig.catalog->Slot(1);
    rig.catalog->Slot(1).blockSize = size;
    rig.faults.ResetCounts();
    EXPECT_EQ(rig.store.LoadRecord(1, &record), ErrRead) << size;
    EXPECT_EQ(rig.faults.Count(IoKind::kRead), 0) << size;
    rig.catalog->Slot(1) = kept;
  }
  rig.faults.FailNth(IoKind::kSeek, 1, dos::kGeneralFailure, false);
  EXPECT_EQ(rig.store.LoadRecord(1, &record), ErrRead);
  ASSERT_EQ(rig.store.LoadRecord(1, &record), StoreOk);
  EXPECT_EQ(record, SampleRecord(1, 37));
  std::string image = rig.File();
  image[120 + 3 + 2] = 50;  // the title now runs past the block
  rig.memory.SetFile(kCatalogName, image);
  EXPECT_EQ(rig.store.LoadRecord(1, &record), ErrRead);
}

TEST(StoreMessages, ExactTexts) {
  struct Case {
    StoreStatus code;
    std::string_view first, second;
  };
  const Case cases[] = {
      {ErrNoMemory, "Pas assez de mémoire vive disponible pour"_cp437, "créer une nouvelle fiche."_cp437},
      {ErrTableFull, "Vous avez atteint la limite du nombre de fiches disponibles dans"_cp437,
       "ce catalogue (bravo !). Veuillez créer un nouveau catalogue."_cp437},
      {ErrDiskFull, "Pas assez d'espace disque pour créer une nouvelle fiche."_cp437, ""},
      {ErrWrite, "Une erreur s'esst produite pendant l'écriture. La fiche"_cp437,
       "n'a pu être mise à jour sur le disque."_cp437},
  };
  for (const Case& c : cases) {
    StoreRig rig;
    rig.store.ShowStoreError(c.code);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].first, c.first);
    EXPECT_EQ(rig.ui.messages[0].second, c.second);
  }

  StoreRig rig;
  rig.heap.SetBudget(3198);
  EXPECT_TRUE(rig.store.EnoughMemoryForRecord());
  rig.heap.SetBudget(3197);
  EXPECT_FALSE(rig.store.EnoughMemoryForRecord());
  ASSERT_EQ(rig.ui.messages.size(), 1u);
  EXPECT_EQ(rig.ui.messages[0].first, "Pas assez de mémoire vive disponible pour"_cp437);
  EXPECT_EQ(rig.ui.messages[0].second, "créer une nouvelle fiche."_cp437.data() + std::string(16, ' '));
}

}  // namespace
}  // namespace varnelle
