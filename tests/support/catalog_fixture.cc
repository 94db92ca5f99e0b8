/*
 * Builds catalogue images and records of chosen sizes, and reads images back without going through
 * the store, so that tests can compare what the store reports with what the bytes say. An image is
 * a header text, a 16-bit block count and then blocks, each made of a length word, a state byte
 * and data. BuildCatalog writes that layout, ReadChain walks it and RecordsOfImage decodes the
 * record blocks found. PowerCutImages replays a file's journal into the images that an interrupted
 * run could leave, ready for the same readers.
 */
#include "support/catalog_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

#include "catalog/header_text.h"
#include "text/little_endian.h"

namespace varnelle {

// Lengths below 15 give the 15-byte minimum, and lengths above kMaxEncodedRecord are cut to it.
// The seed should not be negative, as the remainders below would then be negative too.
CatalogRecord SampleRecord(int seed, size_t encodedLength) {
  // Each of the twelve texts costs its length plus one; the word and the
  // flags three more. No text ends in a space or equals a default, and the
  // reference is plain text, so the encoding has exactly the asked length.
  size_t budget = encodedLength < 15 ? 0 : std::min<size_t>(encodedLength, kMaxEncodedRecord) - 15;
  CatalogRecord record;
  // The high byte runs from 1 to 4 and the low byte from 1 to 13: seed 5 gives 2 and 6, so 0x0206.
  record.category = static_cast<uint16_t>(((seed % 4) + 1) << 8 | ((seed % 13) + 1));
  record.cardMono = seed % 2;
  record.cardVga = seed % 3 == 0;
  std::string* fields[] = {&record.title,     &record.keywords,       &record.authors,
                           &record.reference, &record.publisher,      &record.dosVersion,
                           &record.memory,    &record.hardware,       &record.description[0],
                           &record.description[1], &record.description[2], &record.description[3]};
  std::string tag = "R";
  tag += std::to_string(seed);
  tag += '-';
  // Fills the fields in turn up to kMaxFieldLength until the budget is spent; later ones stay
  // empty. Only the title carries the tag, cut if the budget is shorter. Seed 3 starts it "R3-",
  // then 'a' + (21 + 0 + 3) % 26 = 'y'.
  for (size_t f = 0; f < std::size(fields) && budget > 0; ++f) {
    size_t length = std::min<size_t>(budget, kMaxFieldLength);
    std::string text = f == 0 ? tag.substr(0, length) : std::string();
    for (size_t i = text.size(); i < length; ++i) {
      text.push_back(static_cast<char>('a' + (seed * 7 + static_cast<int>(f * 3 + i)) % 26));
    }
    *fields[f] = text;
    budget -= length;
  }
  return record;
}

CatalogRecord TornTailRecord() {
  CatalogRecord record;
  // The 30 letters put 'A' at byte 35 of the block, just where the 35-byte block ends. Read as a
  // length word, 0x41 0x00 is 65, and with the 3-byte prefix that makes 68 = 103 - 35. Another
  // title length, last letter or keywords length breaks this match.
  record.title = std::string(29, 't') + "A";
  record.keywords = "xy";
  record.authors = std::string(60, 'a');
  record.description[0] = std::string(40, 'd');
  return record;
}

std::unique_ptr<Catalog> StoreRig::MakeCatalog() {
  auto catalog = std::make_unique<Catalog>();
  // Directory, name and extension together spell kCatalogName, the file that Open sets; change
  // them together.
  catalog->entry.directory = "C:\\CAT\\";
  catalog->entry.name = "TEST";
  catalog->entry.extension = ".KAT";
  catalog->entry.description = "Essai";
  return catalog;
}

StoreStatus StoreRig::Open(std::string bytes) {
  memory.SetFile(kCatalogName, std::move(bytes));
  return store.LoadCatalog();
}

int StoreRig::Save(const CatalogRecord& record) {
  int slot = 0;
  // Slots count from 1, which leaves 0 free to mean failure.
  return store.SaveRecord(record, &slot) == StoreOk ? slot : 0;
}

std::vector<CatalogRecord> StoreRig::Records() {
  std::vector<CatalogRecord> out;
  for (int i = 1; i <= catalog->blockCount; ++i) {
    if (catalog->Slot(i).state != SlotRecord) continue;
    CatalogRecord record;
    // A failed read is reported but does not stop the loop, so the list still gets one entry for
    // each record slot.
    EXPECT_EQ(store.LoadRecord(i, &record), StoreOk) << "slot " << i;
    out.push_back(record);
  }
  return out;
}

static uint32_t Word(const std::string& image, size_t at) {
  return ReadLe16(image.data() + at);
}

// When a counted block does not fit, the blocks before it are kept, end stays behind the last
// whole one and complete stays false. A length word of 57 at offset 120 makes a 60-byte block, and
// the next starts at 180. Bytes beyond the last counted block are ignored, leaving end below
// fileSize.
Chain ReadChain(const std::string& image) {
  Chain chain;
  chain.fileSize = static_cast<uint32_t>(image.size());
  if (image.size() < kFirstBlockOffset) return chain;
  chain.count = static_cast<uint16_t>(Word(image, kBlockCountOffset));
  uint32_t at = kFirstBlockOffset;
  chain.end = at;
  for (int i = 0; i < chain.count; ++i) {
    if (at + kBlockPrefixSize > image.size()) return chain;
    uint32_t size = Word(image, at) + kBlockPrefixSize;
    if (at + size > image.size()) return chain;
    chain.blocks.push_back(ImageBlock{at, size, static_cast<uint8_t>(image[at + 2])});
    at += size;
    chain.end = at;
  }
  chain.complete = true;
  return chain;
}

// A count of 0 or more is written as given, even if it disagrees with the blocks, so a test can
// make a chain that claims too many or too few. Each size must cover at least the block prefix,
// since it is subtracted unsigned.
std::string BuildCatalog(const std::vector<BlockSpec>& blocks, int count) {
  std::string image = BuildHeaderText("Varnelle", "Essai");
  image.resize(kBlockCountOffset, '\0');
  uint16_t n = static_cast<uint16_t>(count < 0 ? blocks.size() : count);
  AppendLe16(&image, n);
  for (const BlockSpec& spec : blocks) {
    std::string data;
    if (spec.state == SlotRecord) data = EncodeRecord(SampleRecord(spec.seed, spec.size - kBlockPrefixSize));
    data.resize(spec.size - kBlockPrefixSize, '\0');
    uint16_t length = static_cast<uint16_t>(data.size());
    AppendLe16(&image, length);
    image.push_back(static_cast<char>(spec.state));
    image += data;
  }
  return image;
}

std::vector<CatalogRecord> RecordsOfImage(const std::string& image) {
  std::vector<CatalogRecord> out;
  for (const ImageBlock& block : ReadChain(image).blocks) {
    if (block.state != SlotRecord) continue;
    CatalogRecord record;
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(image.data()) + block.offset + kBlockPrefixSize,
                                  block.size - kBlockPrefixSize);
    // Blocks that do not decode are left out without a report, so callers notice them by the
    // number of records.
    if (DecodeRecord(data, &record)) out.push_back(record);
  }
  return out;
}

std::vector<PowerCut> PowerCutImages(const MemoryDosFiles& memory, std::string_view name, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<PowerCut> cuts;
  const std::vector<MemoryDosFiles::Event>& journal = memory.Journal(name);
  for (size_t k = 0; k <= journal.size(); ++k) {
    // Right after a commit the disk holds exactly what it held before it.
    if (k > 0 && journal[k - 1].kind == MemoryDosFiles::Event::kCommit) continue;
    const size_t unsynced = memory.UnsyncedBefore(name, k);
    const bool every = unsynced <= 8;
    // The shift is evaluated only for 8 or fewer pending changes, giving at most 256 subsets; with
    // none pending there is a single image.
    const uint32_t subsets = every ? 1u << unsynced : 64;
    for (uint32_t t = 0; t < subsets; ++t) {
      std::vector<bool> keep(unsynced);
      // Bit j of t decides whether pending change j reached the disk: t = 5 keeps changes 0 and 2.
      // The random choice repeats for the same seed.
      for (size_t j = 0; j < unsynced; ++j) keep[j] = every ? (t >> j & 1) : (random() & 1);
      cuts.push_back(PowerCut{k, memory.CrashImage(name, k, keep)});
    }
  }
  return cuts;
}

}  // namespace varnelle
