#include "cli/salvage_scan.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "catalog/block_chain.h"
#include "catalog/catalog.h"
#include "catalog/header_text.h"
#include "text/little_endian.h"

namespace varnelle {

namespace {

// The most slack the store leaves after a record: a free remainder under 5
// bytes goes with it.
constexpr uint32_t kMaxSlack = 4;
constexpr size_t kMaxDescription = 40;

// The file seen as a catalogue of one block: a sound header that counts one
// block, then the image's bytes from a given offset on.
class OneBlockSource final : public ChainSource {
 public:
  OneBlockSource(std::string_view image, uint32_t at) : image_(image), at_(at) {}

  DosStatus ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    if (offset < kFirstBlockOffset) {
      if (count > kFirstBlockOffset - offset) return dos::kReadPastEnd;
      std::memcpy(buffer, Header().data() + offset, count);
      return dos::kOk;
    }
    const uint64_t from = static_cast<uint64_t>(at_) + (offset - kFirstBlockOffset);
    if (from > image_.size() || count > image_.size() - from) return dos::kReadPastEnd;
    std::memcpy(buffer, image_.data() + from, count);
    return dos::kOk;
  }

 private:
  static const std::string& Header() {
    static const std::string header = [] {
      std::string text = BuildHeaderText("Varnelle", "");
      text.resize(kFirstBlockOffset, '\0');
      text[kBlockCountOffset] = 1;
      return text;
    }();
    return header;
  }

  std::string_view image_;
  uint32_t at_;
};

struct JudgedBlock {
  ChainBlock block;
  bool hasRecord = false;
  CatalogRecord record;
};

class KeepBlock final : public ChainVisitor {
 public:
  explicit KeepBlock(JudgedBlock* judged) : judged_(*judged) {}
  void Begin(uint16_t) override {}
  StoreStatus BeforeRecord() override { return StoreOk; }
  StoreStatus Counted(uint16_t) override { return StoreOk; }
  void Block(const ChainBlock& block, const RecordHead* record, BlockUse, bool) override {
    judged_.block = block;
    judged_.hasRecord = record != nullptr;
  }

 private:
  JudgedBlock& judged_;
};

// The block at offset at when the chain reader accepts it alone.
std::optional<JudgedBlock> ReadOneBlock(std::string_view image, uint32_t at) {
  const uint32_t remaining = static_cast<uint32_t>(image.size() - at);
  if (remaining < kBlockPrefixSize) return std::nullopt;
  const uint32_t size = ReadLe16(reinterpret_cast<const uint8_t*>(image.data() + at)) + kBlockPrefixSize;
  // The walk sees the block end the file, so nothing after it is read.
  OneBlockSource source(image, at);
  JudgedBlock judged;
  KeepBlock keep(&judged);
  const ChainWalk walk = WalkCatalogChain(source, kFirstBlockOffset + std::min(size, remaining), keep);
  if (walk.fault != ChainFault::kNone || walk.status != StoreOk || walk.blocksRead != 1) return std::nullopt;
  judged.block.offset = at;
  // The reader found the data sound; the copy needs all of it.
  const auto* data = reinterpret_cast<const uint8_t*>(image.data()) + at + kBlockPrefixSize;
  if (judged.hasRecord && !DecodeRecord(std::span<const uint8_t>(data, judged.block.size - kBlockPrefixSize),
                                        &judged.record)) {
    return std::nullopt;
  }
  return judged;
}

// The bytes of a record block after its encoded record: the store leaves
// at most 4, all zero.
uint32_t Slack(const JudgedBlock& judged) {
  return judged.block.size - kBlockPrefixSize - static_cast<uint32_t>(EncodeRecord(judged.record).size());
}

bool Plausible(std::string_view image, const JudgedBlock& judged) {
  const uint32_t dataLength = judged.block.size - kBlockPrefixSize;
  size_t zerosFrom = kBlockPrefixSize;
  if (judged.hasRecord) {
    const size_t encoded = EncodeRecord(judged.record).size();
    if (encoded > dataLength || dataLength - encoded > kMaxSlack) return false;
    zerosFrom += encoded;
  }
  const std::string_view zeros = image.substr(judged.block.offset + zerosFrom, judged.block.size - zerosFrom);
  return std::all_of(zeros.begin(), zeros.end(), [](char c) { return c == '\0'; });
}

// The plausible block at offset at, if any; after a loss (resyncing) only a
// record, since a short run of zeros after a 2 reads as a free block
// anywhere.
std::optional<JudgedBlock> PlausibleBlock(std::string_view image, uint32_t at, bool resyncing) {
  std::optional<JudgedBlock> judged = ReadOneBlock(image, at);
  if (!judged || (resyncing && !judged->hasRecord) || !Plausible(image, *judged)) return std::nullopt;
  return judged;
}

// A record whose length was raised by a damaged prefix takes the zeros at
// the start of the next block for slack: when no block follows it, yet one
// follows a shorter form, it is that shorter one.
void TrimSwallowedSlack(std::string_view image, JudgedBlock* record) {
  const uint32_t end = record->block.offset + record->block.size;
  if (end >= image.size() || PlausibleBlock(image, end, false)) return;
  const uint32_t slack = Slack(*record);
  for (uint32_t k = 1; k <= slack; ++k) {
    if (PlausibleBlock(image, end - k, false)) {
      record->block.size -= k;
      return;
    }
  }
}

}  // namespace

Salvage SalvageCatalogImage(std::string_view image) {
  Salvage salvage;
  if (image.size() >= kBlockCountOffset && IsCatalogHeader(image.substr(0, kBlockCountOffset))) {
    salvage.headerSound = true;
    salvage.description = HeaderLines(image.substr(0, kBlockCountOffset))[2].substr(0, kMaxDescription);
  }
  uint64_t pos = kFirstBlockOffset;
  // A run of bytes no block accounts for, while one is open. (Two plain
  // values: g++ 12 takes an optional one here for uninitialised.)
  bool inLostRun = false;
  uint32_t lostFrom = 0;
  auto closeLost = [&](uint32_t to) {
    if (inLostRun) salvage.lost.push_back(LostBytes{lostFrom, to});
    inLostRun = false;
  };
  while (pos < image.size()) {
    const uint32_t at = static_cast<uint32_t>(pos);
    std::optional<JudgedBlock> judged = PlausibleBlock(image, at, inLostRun);
    if (judged) {
      closeLost(at);
      if (judged->hasRecord) {
        TrimSwallowedSlack(image, &*judged);
        salvage.records.push_back(SalvagedRecord{at, judged->block.size, judged->record});
      }
      pos += judged->block.size;
    } else {
      if (!inLostRun) {
        inLostRun = true;
        lostFrom = at;
      }
      ++pos;
    }
  }
  closeLost(static_cast<uint32_t>(image.size()));
  return salvage;
}

}  // namespace varnelle
