// Opening, creating and closing the catalogue file.
#include <algorithm>
#include <array>
#include <span>

#include "catalog/header_text.h"
#include "catalog/store.h"
#include "text/cp437.h"
#include "text/little_endian.h"

namespace varnelle {

namespace {

// Largest free heap block needed before a record block is read.
constexpr int64_t kLoadMargin = 3072;
// Above this many blocks, closing shows that the catalogue is being put away.
constexpr uint16_t kQuietCloseBlocks = 50;

}  // namespace

StoreStatus CatalogStore::LoadBlock(RecordSlot* slot, uint32_t* pos, uint32_t fileSize) {
  *slot = RecordSlot{};
  slot->filePos = *pos;
  std::array<uint8_t, kBlockPrefixSize> prefix;
  if (Read(prefix.data(), kBlockPrefixSize) != dos::kOk) return ErrRead;
  const uint32_t dataLength = ReadLe16(prefix.data());
  const uint32_t blockSize = dataLength + kBlockPrefixSize;
  if (blockSize > 0xFFFF) return ErrDamaged;  // the size would not fit its slot
  // Known from here on, so that a caller can tell a block cut off by the end
  // of the file from one that could not be read.
  slot->blockSize = static_cast<uint16_t>(blockSize);
  const uint8_t state = prefix[2];

  if (state == SlotRecord) {
    if (dataLength > kMaxRecordData) return ErrDamaged;
    if (heap_.LargestFreeBlock() <= kLoadMargin) return ErrNoMemory;
    std::array<uint8_t, kMaxRecordData> buffer;
    if (Read(buffer.data(), dataLength) != dos::kOk) return ErrRead;
    std::span<const uint8_t> data(buffer.data(), dataLength);

    // The whole record is decoded so that a damaged one is refused here,
    // not when it is first shown; only its first four items are kept.
    CatalogRecord whole;
    if (!DecodeRecord(data, &whole)) return ErrDamaged;
    RecordSummary* summary = NewSummary();
    if (!summary) return ErrNoMemory;
    summary->category = whole.category;
    summary->title = std::move(whole.title);
    summary->keywords = std::move(whole.keywords);
    summary->referenceCode = ReferenceCode(whole.reference);
    index_.UpdateKeywordIndex("", summary->keywords);
    slot->summary = summary;
  } else if (state == SlotFree) {
    // A free block is skipped, so check here that it ends inside the file.
    if (static_cast<uint64_t>(*pos) + blockSize > fileSize) return ErrRead;
    if (dos_.Seek(catalog_.file, *pos + blockSize) != dos::kOk) return ErrRead;
  } else {
    // Neither a record nor free space: the chain cannot be followed.
    return ErrDamaged;
  }
  slot->state = state;
  *pos += blockSize;
  return StoreOk;
}

StoreStatus CatalogStore::TakeLoadedBlock(uint16_t stored, int* merged, uint32_t pos) {
  RecordSlot& slot = catalog_.Slot(catalog_.blockCount + 1);
  if (slot.state == SlotRecord) {
    ++catalog_.blockCount;
    ++catalog_.recordCount;
    return StoreOk;
  }
  if (catalog_.blockCount == 0) {
    ++catalog_.blockCount;
    return StoreOk;
  }
  RecordSlot& before = catalog_.Slot(catalog_.blockCount);
  if (before.state != SlotFree || static_cast<uint32_t>(before.blockSize) + slot.blockSize > kFreeMergeLimit) {
    ++catalog_.blockCount;
    return StoreOk;
  }
  before.blockSize = static_cast<uint16_t>(before.blockSize + slot.blockSize);
  slot = RecordSlot{};
  ++*merged;
  // The file is left openable at every step: the lower count is on the
  // disk before the merged block's prefix swallows the second block, and
  // that prefix before the zeros wipe the second block's prefix.
  if (WriteCount(static_cast<uint16_t>(std::max(0, stored - *merged))) != StoreOk) return ErrWrite;
  if (WriteFreeBlock(before) != StoreOk) return ErrWrite;
  if (dos_.Seek(catalog_.file, pos) != dos::kOk) return ErrWrite;
  return StoreOk;
}

StoreStatus CatalogStore::AdoptTrailingBlocks(uint16_t stored, int* merged, uint32_t pos, uint32_t fileSize,
                                          int* adopted) {
  while (catalog_.blockCount < kMaxBlocks && static_cast<uint64_t>(pos) + kBlockPrefixSize <= fileSize) {
    RecordSlot& slot = catalog_.Slot(catalog_.blockCount + 1);
    const uint32_t at = pos;
    StoreStatus code = LoadBlock(&slot, &pos, fileSize);
    if (code == ErrNoMemory) return code;
    // A block that lies inside the file yet cannot be read may be a
    // committed record (a deletion lowers the count before it merges):
    // going on without it would let the next append overwrite it.
    if (code == ErrRead && (slot.blockSize == 0 || static_cast<uint64_t>(at) + slot.blockSize <= fileSize)) {
      return code;
    }
    if (code != StoreOk) {
      // Not a whole block: the remains of an unfinished append, which the
      // count rightly leaves out.
      slot = RecordSlot{};
      return StoreOk;
    }
    ++*adopted;
    if (StoreStatus taken = TakeLoadedBlock(stored, merged, pos); taken != StoreOk) return taken;
  }
  return StoreOk;
}

StoreStatus CatalogStore::LoadCatalog() {
  const Operation operation(operations_);
  CloseCatalog();
  FileHandle file = -1;
  if (dos_.Open(catalog_.entry.FullName(), OpenMode::kReadWrite, &file) != dos::kOk) {
    CloseCatalog();
    return ErrRead;
  }
  catalog_.file = file;
  catalog_.catalogOpen = true;

  // The header and the count; a file without a catalogue's header is
  // refused before anything is read from, or written to, its blocks.
  std::array<char, kFirstBlockOffset> start;
  uint32_t fileSize = 0;
  if (dos_.FileSize(file, &fileSize) != dos::kOk) {
    CloseCatalog();
    return ErrRead;
  }
  if (fileSize < kFirstBlockOffset) {
    CloseCatalog();
    return ErrDamaged;
  }
  if (dos_.Seek(file, 0) != dos::kOk || Read(start.data(), kFirstBlockOffset) != dos::kOk) {
    CloseCatalog();
    return ErrRead;
  }
  const uint16_t stored = ReadLe16(start.data() + kBlockCountOffset);
  if (!IsCatalogHeader(std::string_view(start.data(), kBlockCountOffset)) || stored > kMaxBlocks) {
    CloseCatalog();
    return ErrDamaged;
  }

  std::string text = std::string("Charge: \"") + catalog_.entry.name + catalog_.entry.extension + "\"...";
  ui_.progress.Open(stored, "chargement", text);
  int merged = 0;
  uint32_t pos = kFirstBlockOffset;
  for (uint16_t i = 1; i <= stored; ++i) {
    if (StoreStatus code = LoadBlock(&catalog_.Slot(catalog_.blockCount + 1), &pos, fileSize); code != StoreOk) {
      CloseCatalog();
      return code;
    }
    if (ui_.progress.Step(i)) {
      CloseCatalog();
      return ErrCancelled;
    }
    if (StoreStatus code = TakeLoadedBlock(stored, &merged, pos); code != StoreOk) {
      CloseCatalog();
      return code;
    }
  }
  if (catalog_.blockCount + merged != stored) {
    CloseCatalog();
    return ErrDamaged;
  }
  int adopted = 0;
  if (StoreStatus code = AdoptTrailingBlocks(stored, &merged, pos, fileSize, &adopted); code != StoreOk) {
    CloseCatalog();
    return code;
  }
  // Adopted blocks are not in the stored count yet: keep the commit pending
  // until it succeeds.
  catalog_.headerDirty = adopted > 0;
  if (merged > 0 || adopted > 0) (void)CommitCount();
  return StoreOk;
}

StoreStatus CatalogStore::CreateCatalogFile() {
  const Operation operation(operations_);
  CloseCatalog();
  FileHandle file = -1;
  if (dos_.Create(catalog_.entry.FullName(), &file) != dos::kOk) return ErrWrite;
  catalog_.file = file;
  if (WriteHeader() != StoreOk || CommitCount() != StoreOk) {
    dos_.Close(file);
    catalog_.file = -1;
    catalog_.headerDirty = false;
    return ErrWrite;
  }
  catalog_.catalogOpen = true;
  return StoreOk;
}

void CatalogStore::CloseCatalog() {
  const Operation operation(operations_);
  if (catalog_.catalogOpen) {
    if (catalog_.headerDirty) (void)CommitCount();  // a failure here is not reported
    dos_.Close(catalog_.file);
    catalog_.file = -1;
  }
  const uint16_t n = catalog_.blockCount;
  if (n > kQuietCloseBlocks) ui_.messages.OpenNotice("Catalogue courant mis à jour."_cp437);
  index_.ReleaseKeywordIndex();
  ClearSlots();
  catalog_.catalogOpen = false;
  catalog_.headerDirty = false;
  if (n > kQuietCloseBlocks) ui_.messages.CloseNotice();
}

void CatalogStore::FlushCatalog() {
  const Operation operation(operations_);
  if (!catalog_.catalogOpen) return;
  if (catalog_.headerDirty) (void)CommitCount();
  dos_.Close(catalog_.file);
  catalog_.file = -1;
  catalog_.catalogOpen = false;
}

}  // namespace varnelle
