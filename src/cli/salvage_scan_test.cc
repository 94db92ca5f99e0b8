// The salvage of damaged catalogue images: every record that lies wholly
// outside the damage comes back, whatever the damage is.
#include "cli/salvage_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "support/catalog_fixture.h"
#include "text/little_endian.h"

namespace varnelle {
namespace {

constexpr uint8_t R = SlotRecord;
constexpr uint8_t F = SlotFree;

// A record made of the requirement defaults, which the file stores as runs
// of 0x01 bytes that read like block prefixes.
CatalogRecord DefaultsRecord(int seed) {
  CatalogRecord record;
  record.title = "D" + std::to_string(seed);
  for (const RequirementField& f : RequirementFields()) record.*f.field = f.defaultText;
  record.category = 0x0101;
  return record;
}

void AppendRecordBlock(std::string* image, const CatalogRecord& record, size_t slack) {
  std::string data = EncodeRecord(record);
  data.resize(data.size() + slack, '\0');
  AppendLe16(image, static_cast<uint16_t>(data.size()));
  image->push_back(static_cast<char>(R));
  *image += data;
}

// Records, free blocks of several sizes, default-filled records, slack.
std::string Base() {
  std::string image = BuildCatalog({{R, 40, 1}, {F, 30}, {R, 60, 2}, {F, 5}, {R, 18, 3}, {F, 10}, {F, 12}});
  AppendRecordBlock(&image, DefaultsRecord(1), 4);
  AppendRecordBlock(&image, DefaultsRecord(2), 0);
  const std::string tail = BuildCatalog({{R, 90, 4}, {F, 300}, {R, 45, 5}});
  image += tail.substr(kFirstBlockOffset);
  // Count every block.
  int blocks = 0;
  for (uint32_t at = kFirstBlockOffset; at < image.size(); ++blocks) {
    at += ReadLe16(reinterpret_cast<const uint8_t*>(image.data() + at)) + kBlockPrefixSize;
  }
  image[kBlockCountOffset] = static_cast<char>(blocks);
  image[kBlockCountOffset + 1] = 0;
  return image;
}

struct BaseRecord {
  uint32_t offset;
  uint32_t size;
  CatalogRecord record;
};

std::vector<BaseRecord> RecordsOf(const std::string& image) {
  std::vector<BaseRecord> records;
  const Chain chain = ReadChain(image);
  EXPECT_TRUE(chain.complete);
  for (const auto& block : chain.blocks) {
    if (block.state != R) continue;
    CatalogRecord record;
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(image.data()) + block.offset + 3, block.size - 3);
    EXPECT_TRUE(DecodeRecord(data, &record));
    records.push_back({block.offset, block.size, record});
  }
  return records;
}

// Every base record outside [from, to) is salvaged at its offset, and
// nothing is salvaged twice or overlapping.
void ExpectOutsideRecovered(const std::string& damaged, uint32_t from, uint32_t to, const std::string& what) {
  SCOPED_TRACE(what);
  static const std::string base = Base();
  static const std::vector<BaseRecord> records = RecordsOf(base);
  const Salvage salvage = SalvageCatalogImage(damaged);
  for (const BaseRecord& r : records) {
    if (r.offset < to && from < r.offset + r.size) continue;  // touched by the damage
    if (r.offset + r.size > damaged.size()) continue;          // cut off
    bool found = false;
    for (const SalvagedRecord& s : salvage.records) found |= s.offset == r.offset && s.record == r.record;
    std::string kept;
    for (const SalvagedRecord& s : salvage.records) kept += " " + std::to_string(s.offset) + "+" + std::to_string(s.size);
    EXPECT_TRUE(found) << "record at " << r.offset << " lost; kept:" << kept;
  }
  uint32_t end = 0;
  for (const SalvagedRecord& s : salvage.records) {
    EXPECT_GE(s.offset, end) << "overlapping records";
    end = s.offset + s.size;
  }
}

TEST(SalvageScan, ASoundFileComesBackWholeWithNothingLost) {
  const std::string base = Base();
  const Salvage salvage = SalvageCatalogImage(base);
  EXPECT_TRUE(salvage.headerSound);
  EXPECT_EQ("Essai", salvage.description);
  EXPECT_TRUE(salvage.lost.empty());
  ASSERT_EQ(RecordsOf(base).size(), salvage.records.size());
  for (size_t i = 0; i < salvage.records.size(); ++i) EXPECT_EQ(RecordsOf(base)[i].record, salvage.records[i].record);
}

TEST(SalvageScan, EveryByteChanged) {
  const std::string base = Base();
  for (uint32_t at = 0; at < base.size(); ++at) {
    for (int change = 0; change < 4; ++change) {
      std::string image = base;
      const uint8_t b = static_cast<uint8_t>(image[at]);
      image[at] = static_cast<char>(change == 0 ? b ^ 0x80 : change == 1 ? 0x00 : change == 2 ? 0xFF : b + 1);
      ExpectOutsideRecovered(image, at, at + 1, "byte " + std::to_string(at) + " change " + std::to_string(change));
    }
  }
}

TEST(SalvageScan, TornPrefixesAndGarbledRuns) {
  const std::string base = Base();
  const Chain chain = ReadChain(base);
  std::mt19937 random(7);
  for (const auto& block : chain.blocks) {
    for (const std::string& torn : {std::string(3, '\0'), std::string(3, '\xFF'), std::string("\x01\x01\x01"),
                                   std::string("\x20\x00\x01", 3), std::string("\x00\x00\x02", 3)}) {
      std::string image = base;
      image.replace(block.offset, 3, torn);
      ExpectOutsideRecovered(image, block.offset, block.offset + 3, "torn prefix at " + std::to_string(block.offset));
    }
    // A torn write: the prefix and a run of the data after it garbled.
    for (uint32_t run : {5u, 20u, 80u}) {
      std::string image = base;
      const uint32_t to = std::min<uint32_t>(block.offset + run, static_cast<uint32_t>(image.size()));
      for (uint32_t i = block.offset; i < to; ++i) image[i] = static_cast<char>(random());
      ExpectOutsideRecovered(image, block.offset, to, "garbled from " + std::to_string(block.offset));
    }
  }
}

TEST(SalvageScan, RandomRunsAnywhere) {
  const std::string base = Base();
  std::mt19937 random(11);
  for (int n = 0; n < 1500; ++n) {
    std::string image = base;
    const uint32_t from = kFirstBlockOffset + random() % (base.size() - kFirstBlockOffset);
    const uint32_t to = std::min<uint32_t>(from + 1 + random() % 40, static_cast<uint32_t>(base.size()));
    const int fill = n % 3;  // random bytes, zeros, 0x01
    for (uint32_t i = from; i < to; ++i) image[i] = static_cast<char>(fill == 0 ? random() : fill == 1 ? 0 : 1);
    ExpectOutsideRecovered(image, from, to, "run " + std::to_string(from) + "-" + std::to_string(to));
  }
}

TEST(SalvageScan, EveryLengthCutAndOddCounts) {
  const std::string base = Base();
  for (size_t length = 0; length <= base.size(); ++length) {
    const std::string image = base.substr(0, length);
    ExpectOutsideRecovered(image, static_cast<uint32_t>(length), static_cast<uint32_t>(length) + 1,
                           "cut at " + std::to_string(length));
    const Salvage salvage = SalvageCatalogImage(image);
    uint32_t lost = 0;
    for (const LostBytes& l : salvage.lost) lost += l.to - l.from;
    // What is lost is only the block the cut went through.
    EXPECT_LE(lost, 300u + 3u) << length;
  }
  for (int count : {0, 1, 2500, 65535}) {
    std::string image = base;
    image[kBlockCountOffset] = static_cast<char>(count & 0xFF);
    image[kBlockCountOffset + 1] = static_cast<char>(count >> 8);
    EXPECT_EQ(RecordsOf(base).size(), SalvageCatalogImage(image).records.size()) << count;
  }
}

// A record whose length was raised by one takes in the zero that starts the
// next block's prefix (a length of 256) as slack: it is cut back to the
// length that lets the next record be found where it starts.
TEST(SalvageScan, ARecordThatTookInTheNextPrefixIsCutBack) {
  const std::string sound = BuildCatalog({{R, 40, 1}, {R, 259, 2}, {R, 60, 3}});
  ASSERT_EQ(std::string("\x00\x01\x01", 3), sound.substr(160, 3));
  std::string image = sound;
  image[120] = static_cast<char>(image[120] + 1);
  const Salvage salvage = SalvageCatalogImage(image);
  const std::vector<CatalogRecord> records = RecordsOfImage(sound);
  ASSERT_EQ(3u, salvage.records.size());
  const uint32_t offsets[] = {120, 160, 419};
  const uint32_t sizes[] = {40, 259, 60};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(offsets[i], salvage.records[i].offset) << i;
    EXPECT_EQ(sizes[i], salvage.records[i].size) << i;
    EXPECT_EQ(records[i], salvage.records[i].record) << i;
  }
  EXPECT_TRUE(salvage.lost.empty());
}

TEST(SalvageScan, LostBytesAreToldByOffset) {
  std::string image = BuildCatalog({{R, 40, 1}, {R, 50, 2}, {R, 60, 3}});
  image.replace(160, 3, "\xFF\xFF\xFF");  // the second block's prefix
  const Salvage salvage = SalvageCatalogImage(image);
  ASSERT_EQ(2u, salvage.records.size());
  EXPECT_EQ(120u, salvage.records[0].offset);
  EXPECT_EQ(210u, salvage.records[1].offset);
  ASSERT_EQ(1u, salvage.lost.size());
  EXPECT_EQ(160u, salvage.lost[0].from);
  EXPECT_EQ(210u, salvage.lost[0].to);
  // A header that is not a catalogue's loses only its description.
  image[0] = 'X';
  const Salvage headless = SalvageCatalogImage(image);
  EXPECT_FALSE(headless.headerSound);
  EXPECT_EQ("", headless.description);
  EXPECT_EQ(2u, headless.records.size());
}

}  // namespace
}  // namespace varnelle
