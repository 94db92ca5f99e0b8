// Storing, deleting and reading records, and the writes they are made of.
//
// Crash safety rests on one rule: the count at offset 118 never exceeds the
// number of blocks chained on the disk. A change that adds a block writes it
// and syncs before the count is raised (the raised count itself may wait for
// a later sync); one that removes a block lowers the count and syncs before
// the chain is cut. A power cut in between leaves whole blocks after the
// counted ones, which the next load takes back when they fill the file to
// its end. Nothing else may lie past the chain: a
// failed append cuts the file back, and an append cuts what is there first.
#include <algorithm>
#include <array>
#include <cstring>

#include "catalog/header_text.h"
#include "catalog/store.h"
#include "text/little_endian.h"

namespace varnelle {

namespace {

constexpr size_t kZeroPiece = 4096;
constexpr std::array<uint8_t, kZeroPiece> kZeros{};
// A free remainder smaller than this goes to the record instead.
constexpr uint32_t kSmallestRemainder = 5;

void PutPrefix(uint8_t* out, uint16_t dataLength, uint8_t state) {
  WriteLe16(out, dataLength);
  out[2] = state;
}

}  // namespace

StoreStatus CatalogStore::WriteCount(uint16_t count) {
  uint8_t bytes[2];
  WriteLe16(bytes, count);
  const int32_t before = countOnDisk_;
  countOnDisk_ = -1;
  if (dos_.Seek(catalog_.file, kBlockCountOffset) != dos::kOk) return ErrWrite;
  if (Write(bytes, 2) != dos::kOk) return ErrWrite;
  // A lower count goes to the disk before the chain shrinks under it (the
  // caller's next write): a power cut after the shorter chain but before
  // the lower count would leave a count past the chain's end. So does the
  // first count of a file or after a rewritten header: a new catalogue is
  // whole on the disk once created. A higher count may lag behind: the
  // blocks it adds are on the disk already (CommitCount) and the chain
  // ends with them at the end of the file, where opening takes back whole
  // blocks past the count.
  if (before < 0 || count < before) {
    if (dos_.Commit(catalog_.file) != dos::kOk) return ErrWrite;
  }
  countOnDisk_ = count;
  return StoreOk;
}

StoreStatus CatalogStore::CommitCount() {
  const Operation operation(operations_);
  if (readOnly_) return ErrWrite;
  // The blocks the count covers reach the disk before the count does: a
  // power cut that kept the count but lost a block it covers would leave a
  // chain that runs past its end. After a deletion's cut, the same sync
  // makes the cut stay: a lost cut would bring the deleted block back as a
  // whole block past the count.
  if (dos_.Commit(catalog_.file) != dos::kOk) return ErrWrite;
  if (StoreStatus code = WriteCount(catalog_.blockCount); code != StoreOk) return code;
  catalog_.headerDirty = false;
  return StoreOk;
}

StoreStatus CatalogStore::WriteHeader() {
  const Operation operation(operations_);
  if (catalog_.file < 0 || readOnly_) return ErrWrite;
  std::string header = BuildHeaderText("Varnelle", catalog_.entry.description);
  header.resize(kBlockCountOffset, '\0');
  AppendLe16(&header, catalog_.blockCount);
  catalog_.headerDirty = true;
  // The header carries the count: as in CommitCount, the blocks it covers
  // go to the disk first (a save whose commit failed may have left some
  // behind). The header itself reaches the disk with the next count,
  // which then waits for it.
  countOnDisk_ = -1;
  if (dos_.Commit(catalog_.file) != dos::kOk) return ErrWrite;
  if (dos_.Seek(catalog_.file, 0) != dos::kOk) return ErrWrite;
  if (Write(header.data(), kBlockCountOffset) != dos::kOk) return ErrWrite;
  if (Write(header.data() + kBlockCountOffset, 2) != dos::kOk) return ErrWrite;
  return StoreOk;
}

StoreStatus CatalogStore::PutFreePrefix(const RecordSlot& slot) {
  if (slot.blockSize < kBlockPrefixSize || readOnly_) return ErrWrite;
  uint8_t prefix[kBlockPrefixSize];
  PutPrefix(prefix, static_cast<uint16_t>(slot.blockSize - kBlockPrefixSize), SlotFree);
  if (dos_.Seek(catalog_.file, slot.filePos) != dos::kOk) return ErrWrite;
  if (Write(prefix, kBlockPrefixSize) != dos::kOk) return ErrWrite;
  return StoreOk;
}

StoreStatus CatalogStore::WriteFreePrefix(const RecordSlot& slot) {
  if (StoreStatus code = PutFreePrefix(slot); code != StoreOk) return code;
  // The prefix reaches the disk before what follows it: the zeros that
  // wipe the prefixes of the blocks it now covers, or the remainder's
  // prefix written over one of them (a power cut between would leave a
  // chain running into zeros), and, in a split, the record whose prefix
  // points at this remainder.
  if (dos_.Commit(catalog_.file) != dos::kOk) return ErrWrite;
  return StoreOk;
}

StoreStatus CatalogStore::WipeFreeData(const RecordSlot& slot) {
  uint32_t left = slot.blockSize - kBlockPrefixSize;
  while (left > 0) {
    uint32_t piece = std::min<uint32_t>(left, kZeroPiece);
    if (Write(kZeros.data(), piece) != dos::kOk) return ErrWrite;
    left -= piece;
  }
  return StoreOk;
}

StoreStatus CatalogStore::WriteFreeBlock(const RecordSlot& slot) {
  const Operation operation(operations_);
  // The new prefix must be on the disk before the zeros wipe the prefixes
  // of the blocks it now covers.
  if (StoreStatus code = WriteFreePrefix(slot); code != StoreOk) return code;
  return WipeFreeData(slot);
}

StoreStatus CatalogStore::FindBlockSlot(uint16_t size, int* slot) {
  for (int i = 1; i <= catalog_.blockCount; ++i) {
    const RecordSlot& candidate = catalog_.Slot(i);
    if (candidate.state == SlotFree && candidate.blockSize >= size) {
      *slot = i;
      return StoreOk;
    }
  }
  if (catalog_.blockCount >= kMaxBlocks) return ErrTableFull;
  int64_t free = dos_.DiskFree(catalog_.entry.directory);
  if (free < 0 || static_cast<int64_t>(size) >= free) return ErrDiskFull;
  *slot = catalog_.blockCount + 1;
  return StoreOk;
}

bool CatalogStore::FillSummary(RecordSlot* slot, const CatalogRecord& record) {
  RecordSummary* summary = NewSummary();
  if (!summary) return false;
  summary->category = record.category;
  summary->title = std::string(StoredFieldText(record.title));
  summary->keywords = std::string(StoredFieldText(record.keywords));
  summary->referenceCode = ReferenceCode(StoredFieldText(record.reference));
  slot->summary = summary;
  return true;
}

StoreStatus CatalogStore::SaveRecord(const CatalogRecord& record, int* placed) {
  const Operation operation(operations_);
  if (!catalog_.catalogOpen || readOnly_) return ErrWrite;
  std::string encoded = EncodeRecord(record);
  std::string block(kBlockPrefixSize, '\0');
  PutPrefix(reinterpret_cast<uint8_t*>(block.data()), static_cast<uint16_t>(encoded.size()), SlotRecord);
  block += encoded;
  int s = 0;
  if (StoreStatus found = FindBlockSlot(static_cast<uint16_t>(block.size()), &s); found != StoreOk) return found;
  // A count left uncommitted by an earlier change goes to the disk before
  // an append, so that the blocks it covers no longer depend on the end of
  // the file.
  if (catalog_.headerDirty && catalog_.Slot(s).state != SlotFree) (void)CommitCount();
  catalog_.headerDirty = true;
  StoreStatus stored = catalog_.Slot(s).state == SlotFree ? StoreIntoFreeBlock(s, block, record)
                                                           : AppendBlock(s, block, record);
  if (stored == StoreOk && placed) *placed = s;
  return stored;
}

StoreStatus CatalogStore::StoreIntoFreeBlock(int s, std::string& block, const CatalogRecord& record) {
  RecordSlot& slot = catalog_.Slot(s);
  const uint16_t whole = slot.blockSize;
  uint32_t n = static_cast<uint32_t>(block.size());
  uint32_t remainder = whole - n;
  uint16_t newSize = static_cast<uint16_t>(n);
  if (remainder < kSmallestRemainder) {
    // The record takes the whole block; the slack keeps its zeros.
    PutPrefix(reinterpret_cast<uint8_t*>(block.data()), static_cast<uint16_t>(whole - kBlockPrefixSize),
              SlotRecord);
    newSize = whole;
    remainder = 0;
  } else if (catalog_.blockCount >= kMaxBlocks) {
    return ErrTableFull;
  }
  RecordSlot rest{slot.filePos + n, static_cast<uint16_t>(remainder), nullptr, SlotFree};
  if (remainder > 0) {
    // The prefix over the whole block goes first, so that the remainder's
    // zeros can only wipe prefixes it covers, whatever the block holds.
    const RecordSlot wholeBlock{slot.filePos, whole, nullptr, SlotFree};
    if (StoreStatus code = WriteFreePrefix(wholeBlock); code != StoreOk) return code;
    if (StoreStatus code = WriteFreeBlock(rest); code != StoreOk) return code;
  }
  if (!FillSummary(&slot, record)) return ErrNoMemory;
  if (dos_.Seek(catalog_.file, slot.filePos) != dos::kOk || Write(block.data(), n) != dos::kOk) {
    // The block goes back to free space; a second failure here adds
    // nothing to report, the save has failed already.
    (void)WriteFreeBlock(RecordSlot{slot.filePos, whole, nullptr, SlotFree});
    ReleaseSummary(&slot);
    return ErrWrite;
  }
  slot.state = SlotRecord;
  slot.blockSize = newSize;
  ++catalog_.recordCount;
  if (remainder > 0) {
    ++catalog_.blockCount;
    std::copy_backward(catalog_.slots.begin() + s, catalog_.slots.begin() + catalog_.blockCount - 1,
                       catalog_.slots.begin() + catalog_.blockCount);
    catalog_.Slot(s + 1) = rest;
  }
  // The record is stored and in the table even if the count could not be
  // committed: headerDirty stays set and the next change or the close
  // commits it. Reporting a failure here would make the caller save twice.
  (void)CommitCount();
  return StoreOk;
}

StoreStatus CatalogStore::CutFileAt(uint32_t end) {
  uint32_t size = 0;
  if (dos_.FileSize(catalog_.file, &size) != dos::kOk) return ErrWrite;
  if (size <= end) return StoreOk;
  // The cut reaches the disk before the block written at its place: a
  // power cut that kept the block but not the cut would leave the old
  // bytes after it, which opening could read as blocks of their own.
  if (dos_.Seek(catalog_.file, end) != dos::kOk || dos_.Truncate(catalog_.file) != dos::kOk ||
      dos_.Commit(catalog_.file) != dos::kOk) {
    return ErrWrite;
  }
  return StoreOk;
}

StoreStatus CatalogStore::AppendBlock(int s, const std::string& block, const CatalogRecord& record) {
  RecordSlot& slot = catalog_.Slot(s);
  if (!FillSummary(&slot, record)) return ErrNoMemory;
  const uint32_t at = s == 1 ? kFirstBlockOffset : catalog_.Slot(s - 1).filePos + catalog_.Slot(s - 1).blockSize;
  // Bytes after the chain (a torn block that could not be cut back, or what
  // opening left out) go first: once followed by this block they could
  // pass for blocks of their own.
  if (CutFileAt(at) != StoreOk) {
    ReleaseSummary(&slot);
    return ErrWrite;
  }
  slot.filePos = at;
  uint32_t n = static_cast<uint32_t>(block.size());
  DosStatus written = dos_.Seek(catalog_.file, at);
  if (written == dos::kOk) written = Write(block.data(), n);
  if (written != dos::kOk) {
    // No part of a block that failed may stay behind the chain, where the
    // next open could read it, or a retry store the record twice.
    (void)CutFileAt(at);
    ReleaseSummary(&slot);
    slot = RecordSlot{};
    // The free space asked before was not there after all (or the file
    // reached its size limit): the user is told the disk is full.
    return written == dos::kDiskFull ? ErrDiskFull : ErrWrite;
  }
  slot.state = SlotRecord;
  slot.blockSize = static_cast<uint16_t>(n);
  ++catalog_.recordCount;
  ++catalog_.blockCount;
  (void)CommitCount();  // as above: the record is kept whatever the commit gives
  return StoreOk;
}

namespace {

bool FreeBlocksMerge(uint32_t a, uint32_t b) { return a + b < kFreeMergeLimit; }

}  // namespace

CatalogStore::FreedBlock CatalogStore::BlockFreedBy(int i) const {
  const RecordSlot& slot = catalog_.Slot(i);
  FreedBlock freed{i, i, RecordSlot{slot.filePos, slot.blockSize, nullptr, SlotFree}};
  if (i > 1) {
    const RecordSlot& before = catalog_.Slot(i - 1);
    if (before.state == SlotFree && FreeBlocksMerge(before.blockSize, freed.block.blockSize)) {
      freed.first = i - 1;
      freed.block.filePos = before.filePos;
      freed.block.blockSize = static_cast<uint16_t>(freed.block.blockSize + before.blockSize);
    }
  }
  if (i < catalog_.blockCount) {
    const RecordSlot& after = catalog_.Slot(i + 1);
    if (after.state == SlotFree && FreeBlocksMerge(freed.block.blockSize, after.blockSize)) {
      freed.last = i + 1;
      freed.block.blockSize = static_cast<uint16_t>(freed.block.blockSize + after.blockSize);
    }
  }
  return freed;
}

void CatalogStore::FreeInTable(int i, const FreedBlock& freed) {
  ReleaseSummary(&catalog_.Slot(i));
  --catalog_.recordCount;
  catalog_.Slot(freed.first) = freed.block;
  const int merged = freed.last - freed.first;
  if (merged == 0) return;
  std::copy(catalog_.slots.begin() + freed.last, catalog_.slots.begin() + catalog_.blockCount,
            catalog_.slots.begin() + freed.first);
  std::fill(catalog_.slots.begin() + catalog_.blockCount - merged, catalog_.slots.begin() + catalog_.blockCount,
            RecordSlot{});
  catalog_.blockCount = static_cast<uint16_t>(catalog_.blockCount - merged);
}

StoreStatus CatalogStore::DeleteRecord(int* slotNumber) {
  const Operation operation(operations_);
  const int i = *slotNumber;
  if (!catalog_.catalogOpen || readOnly_ || i < 1 || i > catalog_.blockCount ||
      catalog_.Slot(i).state != SlotRecord) {
    return ErrWrite;
  }
  // The table lets the record go only once the file has: a failure before
  // the freed block's prefix or the cut is written leaves the record in
  // both, and a later save can neither take its block nor bring it back.
  const FreedBlock freed = BlockFreedBy(i);
  const bool lastBlock = freed.last == catalog_.blockCount;
  const int countAfter = catalog_.blockCount - (freed.last - freed.first) - (lastBlock ? 1 : 0);
  catalog_.headerDirty = true;
  // Fewer blocks: the lower count goes to the disk before the chain
  // shrinks. A lower count alone leaves the record where it was: the
  // blocks after it are taken back on opening.
  if (countAfter < catalog_.blockCount) {
    if (dos_.Commit(catalog_.file) != dos::kOk) return ErrWrite;
    if (StoreStatus code = WriteCount(static_cast<uint16_t>(countAfter)); code != StoreOk) return code;
  }
  if (lastBlock) {
    if (dos_.Seek(catalog_.file, freed.block.filePos) != dos::kOk || dos_.Truncate(catalog_.file) != dos::kOk) {
      return ErrWrite;
    }
    FreeInTable(i, freed);
    catalog_.Slot(freed.first) = RecordSlot{};
    --catalog_.blockCount;
    *slotNumber = freed.first;
  } else {
    if (StoreStatus code = PutFreePrefix(freed.block); code != StoreOk) return code;
    // The prefix is in the file: the record is gone from it, and from the
    // table, whatever the sync and the wiping give.
    FreeInTable(i, freed);
    *slotNumber = freed.first;
    if (dos_.Commit(catalog_.file) != dos::kOk) return ErrWrite;
    if (StoreStatus code = WipeFreeData(freed.block); code != StoreOk) return code;
  }
  // The deletion is on the disk; a failed sync here leaves headerDirty set
  // for the next change or the close, and must not report the record kept.
  (void)CommitCount();
  return StoreOk;
}

StoreStatus CatalogStore::LoadRecordData(int i, std::array<uint8_t, kLargestRecordBlock>& buffer,
                                         std::span<const uint8_t>* data) {
  const Operation operation(operations_);
  if (!catalog_.catalogOpen || i < 1 || i > catalog_.blockCount) return ErrRead;
  const RecordSlot& slot = catalog_.Slot(i);
  if (!RecordSlotReadable(slot)) return ErrRead;
  if (dos_.Seek(catalog_.file, slot.filePos) != dos::kOk) return ErrRead;
  if (Read(buffer.data(), slot.blockSize) != dos::kOk) return ErrRead;
  *data = std::span<const uint8_t>(buffer.data() + kBlockPrefixSize, slot.blockSize - kBlockPrefixSize);
  return StoreOk;
}

StoreStatus CatalogStore::LoadRecord(int i, CatalogRecord* record) {
  std::array<uint8_t, kLargestRecordBlock> buffer;
  std::span<const uint8_t> data;
  if (StoreStatus status = LoadRecordData(i, buffer, &data); status != StoreOk) return status;
  // A record that does not decode is left as it was.
  if (!DecodeRecord(data, record)) return ErrRead;
  return StoreOk;
}

StoreStatus CatalogStore::ReadAhead(uint32_t offset, std::span<uint8_t> buffer, uint32_t* done) {
  const Operation operation(operations_);
  *done = 0;
  if (dos_.Seek(catalog_.file, offset) != dos::kOk) return ErrRead;
  // A short read is the end of the file, not a fault.
  const DosStatus status = dos_.Read(catalog_.file, buffer.data(), static_cast<uint32_t>(buffer.size()), done);
  if (status == dos::kOk || status == dos::kReadPastEnd) return StoreOk;
  *done = 0;
  return ErrRead;
}

}  // namespace varnelle
