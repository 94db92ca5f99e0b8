#include "catalog/block_chain.h"

#include <array>
#include <span>
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/header_text.h"
#include "text/little_endian.h"

namespace varnelle {
namespace {

static_assert(kFirstBlockOffset <= kMaxRecordData, "the header is read into the scratch");

class Walker {
 public:
  Walker(ChainSource& source, uint32_t fileSize, ChainVisitor& visitor, ChainWalk* walk)
      : source_(source), fileSize_(fileSize), visitor_(visitor), walk_(*walk) {}

  void Run() {
    if (Header() && CountedChain()) TrailingBlocks();
  }

 private:
  // The outcome of reading one block: a fault, or the visitor's stop.
  struct Read {
    ChainFault fault = ChainFault::kNone;
    bool stopped = false;
  };

  bool Stop(StoreStatus status) {
    walk_.status = status;
    return false;
  }
  bool Refuse(ChainFault fault, const ChainBlock& block = {}, uint16_t index = 0) {
    walk_.fault = fault;
    walk_.faultBlock = block;
    walk_.faultIndex = index;
    return Stop(fault == ChainFault::kCutShort || fault == ChainFault::kReadFailed ? ErrRead : ErrDamaged);
  }

  bool Header() {
    if (fileSize_ < kFirstBlockOffset) {
      walk_.present = fileSize_;
      return Refuse(ChainFault::kTooShort);
    }
    const uint8_t* start = nullptr;
    if (source_.ViewAt(0, kFirstBlockOffset, data_.data(), &start) != dos::kOk) {
      return Refuse(ChainFault::kReadFailed);
    }
    if (!IsCatalogHeader(std::string_view(reinterpret_cast<const char*>(start), kBlockCountOffset))) {
      return Refuse(ChainFault::kNotCatalogue);
    }
    walk_.storedCount = ReadLe16(start + kBlockCountOffset);
    if (walk_.storedCount > kMaxBlocks) return Refuse(ChainFault::kCountTooLarge);
    visitor_.Begin(walk_.storedCount);
    return true;
  }

  // Reads the block at pos. visit: tell the visitor before a record's data
  // is read (the trial run over the blocks after the chain does not). The
  // record's head points into the source's bytes, until the next read.
  Read ReadBlock(uint32_t pos, bool visit, ChainBlock* block, RecordHead* record) {
    *block = ChainBlock{pos, 0, 0};
    if (fileSize_ - pos < kBlockPrefixSize) {
      walk_.present = fileSize_ - pos;
      return {ChainFault::kCutShort};
    }
    const uint8_t* prefix = nullptr;
    if (source_.ViewAt(pos, kBlockPrefixSize, data_.data(), &prefix) != dos::kOk) return {ChainFault::kReadFailed};
    const uint32_t dataLength = ReadLe16(prefix);
    block->size = dataLength + kBlockPrefixSize;
    block->state = prefix[2];
    if (block->size > 0xFFFF) return {ChainFault::kBlockTooLarge};
    if (block->state != SlotRecord && block->state != SlotFree) return {ChainFault::kUnknownState};
    if (block->state == SlotRecord && dataLength > kMaxRecordData) return {ChainFault::kRecordTooLong};
    if (block->size > fileSize_ - pos) {
      walk_.present = fileSize_ - pos;
      return {ChainFault::kCutShort};
    }
    if (block->state == SlotFree) return {};
    if (visit) {
      if (StoreStatus ready = visitor_.BeforeRecord(); ready != StoreOk) {
        Stop(ready);
        return {ChainFault::kNone, true};
      }
    }
    const uint8_t* data = nullptr;
    if (source_.ViewAt(pos + kBlockPrefixSize, dataLength, data_.data(), &data) != dos::kOk) {
      return {ChainFault::kReadFailed};
    }
    // The whole record is checked so that a damaged one is refused on
    // opening, not when it is first shown.
    if (!ScanRecord(std::span<const uint8_t>(data, dataLength), record)) return {ChainFault::kUnreadable};
    return {};
  }

  // Keeps the block, or merges a free one into the free block kept before it.
  void Take(const ChainBlock& block, const RecordHead* record, bool takenBack) {
    const bool merge = block.state == SlotFree && kept_ > 0 && lastFree_ && lastSize_ + block.size <= kFreeMergeLimit;
    if (merge) {
      lastSize_ += block.size;
      ++walk_.merged;
    } else {
      ++kept_;
      lastFree_ = block.state == SlotFree;
      lastSize_ = block.size;
    }
    ++walk_.blocksRead;
    visitor_.Block(block, record, merge ? BlockUse::kMerged : BlockUse::kKept, takenBack);
  }

  bool CountedChain() {
    for (uint16_t i = 1; i <= walk_.storedCount; ++i) {
      ChainBlock block;
      RecordHead record;
      Read read = ReadBlock(pos_, true, &block, &record);
      if (read.stopped) return false;
      if (read.fault != ChainFault::kNone) return Refuse(read.fault, block, i);
      if (StoreStatus counted = visitor_.Counted(i); counted != StoreOk) return Stop(counted);
      Take(block, block.state == SlotRecord ? &record : nullptr, false);
      pos_ += block.size;
    }
    walk_.chainEnd = pos_;
    return true;
  }

  // True when whole, valid blocks fill the file from pos to its end, and no
  // more of them than room. A read that fails refuses the file: those bytes
  // may hold a committed record, which the next append would overwrite.
  bool WholeBlocksToEnd(uint32_t pos, int room, bool* readFailed) {
    *readFailed = false;
    for (int n = 0; pos < fileSize_; ++n) {
      ChainBlock block;
      RecordHead record;
      Read read = ReadBlock(pos, false, &block, &record);
      if (read.fault == ChainFault::kReadFailed) *readFailed = true;
      if (read.fault != ChainFault::kNone || n == room) return false;
      pos += block.size;
    }
    return true;
  }

  void TrailingBlocks() {
    if (pos_ >= fileSize_) return;
    bool readFailed = false;
    if (!WholeBlocksToEnd(pos_, kMaxBlocks - kept_, &readFailed)) {
      if (readFailed) {
        Refuse(ChainFault::kReadFailed, ChainBlock{pos_, 0, 0}, static_cast<uint16_t>(walk_.blocksRead + 1));
        return;
      }
      walk_.ignoredBytes = fileSize_ - pos_;
      return;
    }
    while (pos_ < fileSize_) {
      ChainBlock block;
      RecordHead record;
      const uint16_t index = static_cast<uint16_t>(walk_.blocksRead + 1);
      Read read = ReadBlock(pos_, true, &block, &record);
      if (read.stopped) return;
      // The trial run read the same bytes: only the disk, or a file changed
      // under the walk, can fail now.
      if (read.fault != ChainFault::kNone) {
        Refuse(read.fault, block, index);
        return;
      }
      Take(block, block.state == SlotRecord ? &record : nullptr, true);
      ++walk_.takenBack;
      pos_ += block.size;
    }
    walk_.chainEnd = pos_;
  }

  ChainSource& source_;
  const uint32_t fileSize_;
  ChainVisitor& visitor_;
  ChainWalk& walk_;
  uint32_t pos_ = kFirstBlockOffset;
  int kept_ = 0;
  bool lastFree_ = false;
  uint32_t lastSize_ = 0;
  std::array<uint8_t, kMaxRecordData> data_;  // the scratch of every read
};

}  // namespace

ChainWalk WalkCatalogChain(ChainSource& source, uint32_t fileSize, ChainVisitor& visitor) {
  ChainWalk walk;
  Walker(source, fileSize, visitor, &walk).Run();
  return walk;
}

}  // namespace varnelle
