#include "merge/merge_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/header_text.h"
#include "catalog/record.h"
#include "platform/fault_injecting_dos_files.h"
#include "support/catalog_fixture.h"
#include "support/context_rig.h"
#include "text/cp437.h"
#include "text/little_endian.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr const char* kSourceName = "C:\\CAT\\SOURCE.KAT";
constexpr const char* kTargetName = "C:\\CAT\\TEST.KAT";

// A block of any state holding data.
std::string Block(uint8_t state, const std::string& data) {
  std::string block;
  AppendLe16(&block, static_cast<uint16_t>(data.size()));
  block.push_back(static_cast<char>(state));
  return block + data;
}

// A block of any state with dataLength zero bytes.
std::string RawBlock(uint8_t state, uint16_t dataLength) {
  return Block(state, std::string(dataLength, '\0'));
}

std::string Image(const std::vector<std::string>& blocks, int count = -1) {
  std::string image = BuildHeaderText("Varnelle", "Source");
  image.resize(kBlockCountOffset, '\0');
  AppendLe16(&image, static_cast<uint16_t>(count < 0 ? blocks.size() : count));
  for (const std::string& block : blocks) image += block;
  return image;
}

std::string RecordBlock(const CatalogRecord& record) {
  return Block(SlotRecord, EncodeRecord(record));
}

// A record with keywords of its own and one shared by every record.
CatalogRecord KeywordRecord(int seed) {
  CatalogRecord record = SampleRecord(seed, 80);
  record.keywords =
      "Jeux,\xFF"
      "Mot" +
      std::to_string(seed);
  return record;
}

struct MergeRig : ContextRig {
  MergeRig() {
    Load(ProgramLibrary());
    catalog.entry = CatalogEntry{"C:\\CAT\\", "TEST", ".KAT", "Essai"};
  }
  void OpenTarget(const std::string& image) {
    dos.SetFile(kTargetName, image);
    ASSERT_EQ(StoreOk, store.LoadCatalog());
    filesOpen = dos.OpenHandles();
    FillRect(screen, 1, 1, kScreenRows, kScreenColumns, 0x07, ' ');  // the loading's box gone
  }
  // The files the merge left open (the screen library and the catalogue
  // stay open).
  int SourcesLeftOpen() const { return dos.OpenHandles() - filesOpen; }
  int filesOpen = 0;
  static CatalogEntry Entry(const std::string& name) {
    return CatalogEntry{"C:\\CAT\\", name, ".KAT", ""};
  }
  // Runs the merge of SOURCE.KAT, answering its closing message.
  void Merge(const std::string& source) {
    dos.SetFile(kSourceName, source);
    console.Answer(keys::Space);
    MergeCatalogFile(ctx, Entry("SOURCE"));
  }
  // The two lines of the message box shown at the last key read (UTF-8).
  std::pair<std::string, std::string> LastMessage() const {
    const Screen& s = console.frames.back();
    return {BoxLine(s, 12), BoxLine(s, 13)};
  }
  // The text between the box's two side frames on a row, without margins.
  static std::string BoxLine(const Screen& s, int row) {
    const std::string side = "║";
    std::string r = RowText(s, row);
    size_t a = r.find(side);
    size_t b = a == std::string::npos ? a : r.find(side, a + side.size());
    if (b == std::string::npos) return "<no box>";
    std::string inner = r.substr(a + side.size(), b - a - side.size());
    size_t first = inner.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return inner.substr(first, inner.find_last_not_of(' ') - first + 1);
  }
  uint8_t LastBoxAttribute() const { return console.frames.back().Attr(12, 40); }
  int KeywordUses(std::string_view word) const {
    for (KeywordNode* n = keywords.firstKeyword; n; n = n->next) {
      if (n->keyword() == word) return n->useCount;
    }
    return 0;
  }
  std::vector<CatalogRecord> TargetRecords() { return RecordsOfImage(dos.FileBytes(kTargetName)); }
};

std::string CountLine(int n, const std::string& file = "SOURCE.KAT") {
  return std::to_string(n) + " fiches ont été fusionnées depuis \"" + file + ".\"";
}

TEST(Merge, RecordsFillTheFreeBlocksFirstThenTheEnd) {
  MergeRig rig;
  // Every source record takes n bytes. The open catalogue has a free block
  // for two of them (with 10 bytes left) and one for a third (17 left).
  const int n = static_cast<int>(RecordBlock(KeywordRecord(0)).size());
  rig.OpenTarget(Image({RecordBlock(KeywordRecord(100)), RawBlock(SlotFree, 2 * n + 7),
                        RecordBlock(KeywordRecord(101)), RawBlock(SlotFree, n + 14)}));
  ASSERT_EQ(4, rig.catalog.blockCount);
  std::vector<std::string> blocks;
  std::vector<CatalogRecord> source;
  for (int i = 0; i < 10; ++i) {
    source.push_back(KeywordRecord(i));
    blocks.push_back(RecordBlock(source.back()));
    ASSERT_EQ(n, static_cast<int>(blocks.back().size()));
    if (i % 4 == 1) blocks.push_back(RawBlock(SlotFree, static_cast<uint16_t>(10 + i)));
  }
  ASSERT_EQ(13u, blocks.size());  // 10 records and 3 free blocks
  rig.Merge(Image(blocks));

  EXPECT_EQ(std::make_pair(CountLine(10), std::string()), rig.LastMessage());
  EXPECT_EQ(rig.palette.MainColours[ColourNoticeBox], rig.LastBoxAttribute());
  EXPECT_EQ(0, rig.console.bells());  // a notice, without the beep
  EXPECT_EQ(12, rig.catalog.recordCount);
  // Two records in the first free block, one in the second, seven at the end.
  const std::vector<CatalogRecord> records = rig.TargetRecords();
  ASSERT_EQ(12u, records.size());
  EXPECT_EQ(KeywordRecord(100), records[0]);
  EXPECT_EQ(source[0], records[1]);
  EXPECT_EQ(source[1], records[2]);
  EXPECT_EQ(KeywordRecord(101), records[3]);
  EXPECT_EQ(source[2], records[4]);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(source[i], records[i + 2]);
  Chain chain = ReadChain(rig.dos.FileBytes(kTargetName));
  EXPECT_TRUE(chain.complete);
  EXPECT_EQ(chain.count, rig.catalog.blockCount);
  EXPECT_FALSE(rig.catalog.headerDirty);
  // Every merged record's keywords are in the index.
  EXPECT_EQ(12, rig.KeywordUses("Jeux"));
  EXPECT_EQ(1, rig.KeywordUses("Mot7"));
  // The source is closed, the catalogue still open.
  EXPECT_EQ(0, rig.SourcesLeftOpen());
  EXPECT_TRUE(rig.catalog.catalogOpen);
  EXPECT_EQ(Image(blocks), rig.dos.FileBytes(kSourceName));
}

TEST(Merge, DefaultsAndReferencesArriveAsTheyWere) {
  MergeRig rig;
  rig.OpenTarget(Image({}));
  CatalogRecord record = SampleRecord(3, 60);
  record.publisher = "calypsor";
  record.dosVersion = "DOS 2.1 ou plus";
  record.memory = "256K";
  record.hardware = "Disque dur conseillé"_cp437;
  record.reference = "Trimestra n°  12"_cp437;
  CatalogRecord other = SampleRecord(4, 60);
  other.reference = "Réf. [  7]"_cp437;
  CatalogRecord special = SampleRecord(5, 60);
  special.reference = "Trimestra Hors-Série"_cp437;
  rig.Merge(Image({RecordBlock(record), RecordBlock(other), RecordBlock(special)}));

  EXPECT_EQ(CountLine(3), rig.LastMessage().first);
  const std::vector<CatalogRecord> records = rig.TargetRecords();
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ("Calypsor", records[0].publisher);  // the default as spelled
  EXPECT_EQ(std::string("Trimestra n°  12"_cp437), records[0].reference);
  EXPECT_EQ(std::string("Réf. [   7]"_cp437), records[1].reference);
  EXPECT_EQ(std::string("Trimestra Hors-Série"_cp437), records[2].reference);
  // Stored again as default markers and reference codes.
  const std::string file = rig.dos.FileBytes(kTargetName);
  EXPECT_NE(std::string::npos, file.find(EncodeRecord(records[0])));
  EXPECT_NE(std::string::npos, file.find(std::string("\x02\x01\x0C", 3)));
  EXPECT_EQ(140, rig.catalog.Slot(1).summary->referenceCode);
  EXPECT_EQ(7, rig.catalog.Slot(2).summary->referenceCode);
  EXPECT_EQ(0, rig.catalog.Slot(3).summary->referenceCode);
}

TEST(Merge, EmptySourceAndUnreadableSources) {
  MergeRig rig;
  rig.OpenTarget(Image({RecordBlock(KeywordRecord(1))}));
  const std::string before = rig.dos.FileBytes(kTargetName);
  rig.Merge(Image({}));
  EXPECT_EQ(std::make_pair(CountLine(0), std::string()), rig.LastMessage());
  EXPECT_EQ(0u, rig.console.KeysLeft());

  // A source too short for its count, or missing: nothing is said.
  rig.console.frames.clear();
  for (const std::string& source : {std::string(119, 'x'), std::string()}) {
    if (source.empty())
      rig.dos.Remove(kSourceName);
    else
      rig.dos.SetFile(kSourceName, source);
    MergeCatalogFile(rig.ctx, MergeRig::Entry("SOURCE"));
    EXPECT_TRUE(rig.console.frames.empty());
    EXPECT_EQ(0, rig.SourcesLeftOpen());
  }
  EXPECT_EQ(before, rig.dos.FileBytes(kTargetName));
  EXPECT_EQ(1, rig.catalog.recordCount);
}

TEST(Merge, TheOpenCatalogueIsRefusedItsCopyDoublesIt) {
  MergeRig rig;
  const std::string image =
      Image({RecordBlock(KeywordRecord(1)), RawBlock(SlotFree, 40), RecordBlock(KeywordRecord(2))});
  rig.OpenTarget(image);
  rig.console.Answer(keys::Space);
  MergeCatalogFile(rig.ctx, MergeRig::Entry("TEST"));
  EXPECT_EQ(std::make_pair(std::string("Impossible de fusionner un fichier"),
                           std::string("avec lui-même. Un peu de logique !")),
            rig.LastMessage());
  EXPECT_EQ(rig.palette.MainColours[ColourMessageBox], rig.LastBoxAttribute());
  EXPECT_EQ(image, rig.dos.FileBytes(kTargetName));
  EXPECT_EQ(0, rig.SourcesLeftOpen());

  rig.dos.SetFile("C:\\CAT\\COPIE.KAT", image);
  rig.console.Answer(keys::Space);
  MergeCatalogFile(rig.ctx, MergeRig::Entry("COPIE"));
  EXPECT_EQ(CountLine(2, "COPIE.KAT"), rig.LastMessage().first);
  const std::vector<CatalogRecord> records = rig.TargetRecords();
  ASSERT_EQ(4u, records.size());
  EXPECT_EQ(records[0], records[2]);
  EXPECT_EQ(records[1], records[3]);
  EXPECT_EQ(4, rig.KeywordUses("Jeux"));
  EXPECT_EQ(2, rig.KeywordUses("Mot1"));
}

TEST(Merge, DamagedSourcesEndWithTheDiskErrorAndKeepWhatWasMerged) {
  const std::string good = RecordBlock(KeywordRecord(1));
  const std::vector<std::pair<std::string, std::string>> cases{
      {"block state 7", Image({good, RawBlock(7, 20), good})},
      {"block state 0", Image({good, RawBlock(0, 20), good})},
      {"count past the end", Image({good}, 2)},
      {"record cut short", Image({good, good.substr(0, 30)})},
      {"record block too large", Image({good, RawBlock(SlotRecord, 740)})},
      {"text running past the record",
       Image({good, Block(SlotRecord, std::string("\0\0\x3C\0\0", 5))})},
      {"text longer than sixty",
       Image({good, Block(SlotRecord, std::string(2, '\0') + '\x3D' + std::string(72, 'a'))})},
  };
  for (const auto& [what, source] : cases) {
    MergeRig rig;
    rig.OpenTarget(Image({}));
    rig.Merge(source);
    EXPECT_EQ(
        std::make_pair(std::string("Fusion annulée pour cause d'erreur disque."), CountLine(1)),
        rig.LastMessage())
        << what;
    EXPECT_EQ(rig.palette.MainColours[ColourMessageBox], rig.LastBoxAttribute()) << what;
    EXPECT_EQ(1, rig.catalog.recordCount) << what;
    EXPECT_EQ(1u, rig.TargetRecords().size()) << what;
    EXPECT_FALSE(rig.catalog.headerDirty) << what;
    EXPECT_EQ(0, rig.SourcesLeftOpen()) << what;
  }
}

// The source's header is read with its count: a file whose header is not a
// catalogue's is refused as a damaged one, before any of its blocks is
// merged, however sound they look.
TEST(Merge, ASourceWhoseHeaderIsNotACataloguesIsRefusedAsDamaged) {
  const std::string sound = Image({RecordBlock(KeywordRecord(1)), RecordBlock(KeywordRecord(2))});
  std::string otherProduct = BuildHeaderText("Autre", "Source");
  otherProduct.resize(kBlockCountOffset, '\0');
  std::string brokenSignature = sound;
  brokenSignature[2] ^= 0x20;
  const std::vector<std::pair<std::string, std::string>> cases{
      {"another product's header", otherProduct + sound.substr(kBlockCountOffset)},
      {"a header of zeros", std::string(kBlockCountOffset, '\0') + sound.substr(kBlockCountOffset)},
      {"a broken signature", brokenSignature},
  };
  for (const auto& [what, source] : cases) {
    MergeRig rig;
    rig.OpenTarget(Image({}));
    const std::string before = rig.dos.FileBytes(kTargetName);
    rig.Merge(source);
    EXPECT_EQ(std::make_pair(std::string("Fusion annulée pour cause d'erreur disque."), CountLine(0)),
              rig.LastMessage())
        << what;
    EXPECT_EQ(rig.palette.MainColours[ColourMessageBox], rig.LastBoxAttribute()) << what;
    EXPECT_EQ(0u, rig.console.KeysLeft()) << what;
    EXPECT_EQ(0, rig.catalog.recordCount) << what;
    EXPECT_EQ(before, rig.dos.FileBytes(kTargetName)) << what;
    EXPECT_FALSE(rig.keywords.HasKeywords()) << what;
    EXPECT_EQ(0, rig.SourcesLeftOpen()) << what;
  }
}

TEST(Merge, StopsAtTheBlockLimitThenCountsWhatWasMerged) {
  MergeRig rig;
  // 2498 blocks: one more record and one free block fit the table.
  std::vector<std::string> blocks(2497, RawBlock(SlotFree, 0));
  for (size_t i = 0; i < blocks.size(); i += 2)
    blocks[i] = RecordBlock(SampleRecord(static_cast<int>(i), 15));
  blocks.push_back(RawBlock(SlotFree, 90));
  rig.OpenTarget(Image(blocks));
  ASSERT_EQ(2498, rig.catalog.blockCount);
  // The first record splits the last free block (2499 blocks), the second
  // is appended (2500), the third finds the table full.
  rig.console.Answer(keys::Space);  // the limit message
  rig.Merge(Image({RecordBlock(KeywordRecord(1)), RecordBlock(KeywordRecord(2)),
                   RecordBlock(KeywordRecord(3)), RecordBlock(KeywordRecord(4))}));
  ASSERT_GE(rig.console.frames.size(), 2u);
  const Screen& limit = rig.console.frames[rig.console.frames.size() - 2];
  EXPECT_NE(
      std::string::npos,
      RowText(limit, 12).find("Vous avez atteint la limite du nombre de fiches disponibles dans"));
  EXPECT_EQ(CountLine(2), rig.LastMessage().first);
  EXPECT_EQ(2500, rig.catalog.blockCount);
  EXPECT_EQ(0, rig.KeywordUses("Mot3"));
  EXPECT_EQ(1, rig.KeywordUses("Mot2"));
}

TEST(Merge, CancelledThroughTheProgressBox) {
  MergeRig rig;
  rig.OpenTarget(Image({}));
  rig.dos.SetFile(kSourceName, Image({RecordBlock(KeywordRecord(1)), RawBlock(SlotFree, 20),
                                      RecordBlock(KeywordRecord(2))}));
  // Esc at the first step, answered N; Esc again at the second, answered O.
  rig.console.Type({keys::Esc, KeyForCharacter('n'), keys::Esc, KeyForCharacter('o')});
  rig.console.Answer(keys::Space);
  MergeCatalogFile(rig.ctx, MergeRig::Entry("SOURCE"));
  // Each Esc is read, then its question answered; then the closing message.
  ASSERT_EQ(5u, rig.console.frames.size());
  // The progress window at row 12, column 20, its text centred on row 13.
  EXPECT_NE(std::string::npos,
            RowText(rig.console.frames[0], 13).find("║        Fusion de \"SOURCE.KAT\"..."));
  EXPECT_EQ("Annulation : fusion; êtes-vous sûr ?", MergeRig::BoxLine(rig.console.frames[1], 12));
  EXPECT_EQ(std::make_pair(std::string("Opération de fusion annulée avant d'être complètée."),
                           CountLine(1)),
            rig.LastMessage());
  EXPECT_EQ(rig.palette.MainColours[ColourNoticeBox], rig.LastBoxAttribute());
  EXPECT_EQ(1, rig.catalog.recordCount);
  EXPECT_EQ(0, rig.SourcesLeftOpen());
}

TEST(Merge, NotEnoughMemoryStopsBeforeARecord) {
  MergeRig rig;
  rig.OpenTarget(Image({}));
  rig.heap.SetBudget(rig.heap.Used() + 3197);  // not more than the margin
  rig.console.Answer(keys::Space);             // the memory message
  rig.Merge(Image({RecordBlock(KeywordRecord(1))}));
  const Screen& memory = rig.console.frames[0];
  EXPECT_NE(std::string::npos,
            RowText(memory, 12).find("Pas assez de mémoire vive disponible pour"));
  EXPECT_EQ(CountLine(0), rig.LastMessage().first);
  EXPECT_EQ(0, rig.catalog.recordCount);
}

TEST(Merge, SourceReadsGoThroughTheRetryPrompt) {
  // Enter retries the failed read and the merge goes on; Esc gives up.
  for (KeyCode answer : {keys::Enter, keys::Esc}) {
    MergeRig rig;
    rig.OpenTarget(Image({}));
    FaultInjectingDosFiles faults(rig.dos);
    Context ctx{rig.tui,      rig.editor, rig.catalog, rig.store,
                rig.keywords, faults,     rig.printer, rig.storeScreens.ui()};
    rig.dos.SetFile(kSourceName,
                    Image({RecordBlock(KeywordRecord(1)), RecordBlock(KeywordRecord(2))}));
    // Reads: the header and its count, the first prefix, its data, then
    // the second prefix.
    faults.FailNth(IoKind::kRead, 4, dos::kDriveNotReady, false);
    rig.console.Answer(answer);
    rig.console.Answer(keys::Space);
    MergeCatalogFile(ctx, MergeRig::Entry("SOURCE"));
    ASSERT_EQ(2u, rig.console.frames.size());
    EXPECT_NE(std::string::npos,
              RowText(rig.console.frames[0], 12).find("Erreur en lecture sur le disque C:."));
    if (answer == keys::Enter) {
      EXPECT_EQ(std::make_pair(CountLine(2), std::string()), rig.LastMessage());
    } else {
      EXPECT_EQ(
          std::make_pair(std::string("Fusion annulée pour cause d'erreur disque."), CountLine(1)),
          rig.LastMessage());
    }
    EXPECT_EQ(0, rig.SourcesLeftOpen());
  }
}

}  // namespace
}  // namespace varnelle
