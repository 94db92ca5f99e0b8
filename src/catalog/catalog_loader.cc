// Opening, creating and closing the catalogue file.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/block_chain.h"
#include "catalog/keyword_index_builder.h"
#include "catalog/store.h"
#include "text/cp437.h"

namespace varnelle {

namespace {

// Largest free heap block needed before a record block is read.
constexpr int64_t kLoadMargin = 3072;
// Above this many blocks, closing shows that the catalogue is being put away.
constexpr uint16_t kQuietCloseBlocks = 50;

}  // namespace

// Opening's side of the chain walk: reads through the retry dialog, fills
// the table and the summaries, shows the progress, and writes the merges of
// neighbouring free blocks (in memory only on a file opened for reading).
class CatalogStore::Loading final : public ChainSource, public ChainVisitor {
 public:
  Loading(CatalogStore& store, uint32_t fileSize, LoadedRecordSink* records, bool indexKeywords)
      : store_(store), catalog_(store.catalog_), fileSize_(fileSize), records_(records), indexKeywords_(indexKeywords) {}

  // Hands the keywords counted to the index, once the whole chain is read.
  void FinishKeywords() {
    if (keywords_) keywords_->Finish();
  }

  // Writes each merged free block, in file order. The file is left openable
  // at every step: the lower count is on the disk before the merged block's
  // prefix swallows the blocks after it, and that prefix before the zeros
  // wipe theirs.
  StoreStatus WriteMerges() {
    for (const MergedSlot& merged : mergedSlots_) {
      const uint16_t count = static_cast<uint16_t>(std::max(0, stored_ - merged.mergesUpToHere));
      if (store_.WriteCount(count) != StoreOk) return ErrWrite;
      if (store_.WriteFreeBlock(catalog_.Slot(merged.slot)) != StoreOk) return ErrWrite;
    }
    return StoreOk;
  }

  // The walk goes forward through the file: its bytes come from a buffer
  // filled in large reads, each going on where the one before stopped, and
  // the blocks are looked at where they lie in it. A call to the disk per
  // block, and a copy, would cost more than the bytes.
  DosStatus ViewAt(uint32_t offset, uint32_t count, uint8_t*, const uint8_t** bytes) override {
    if (offset < bufferStart_ || uint64_t{offset} + count > uint64_t{bufferStart_} + bufferSize_) {
      if (DosStatus status = Fill(offset); status != dos::kOk) return status;
    }
    *bytes = buffer_.get() + (offset - bufferStart_);
    return dos::kOk;
  }

  void Begin(uint16_t storedCount) override {
    stored_ = storedCount;
    // About one keyword a block.
    if (indexKeywords_) keywords_.emplace(store_.index_, storedCount);
    const CatalogEntry& entry = catalog_.entry;
    store_.ui_.progress.Open(storedCount, "chargement", "Charge: \"" + entry.name + entry.extension + "\"...");
  }

  StoreStatus BeforeRecord() override {
    return store_.heap_.LargestFreeBlock() <= kLoadMargin ? ErrNoMemory : StoreOk;
  }

  StoreStatus Counted(uint16_t done) override { return store_.ui_.progress.Step(done) ? ErrCancelled : StoreOk; }

  void Block(const ChainBlock& block, const RecordHead* record, BlockUse use, bool) override {
    if (use == BlockUse::kMerged) {
      Merge(block);
      return;
    }
    RecordSlot& slot = catalog_.Slot(catalog_.blockCount + 1);
    slot = RecordSlot{block.offset, static_cast<uint16_t>(block.size), nullptr, block.state};
    if (record) {
      // BeforeRecord let the record in with more than kLoadMargin free, and
      // nothing has taken from the heap since: the summary is always had.
      RecordSummary* summary = store_.NewSummary();
      // Only the first four items are kept.
      summary->category = record->category;
      summary->title = record->title;
      summary->keywords = record->keywords;
      summary->referenceCode = StoredReferenceCode(record->storedReference);
      // The list lies in buffer_, which can be read past its end.
      if (keywords_) keywords_->AddReadableKeywordList(record->keywords);
      slot.summary = summary;
      ++catalog_.recordCount;
      if (records_) records_->RecordLoaded(catalog_.blockCount + 1, *record);
    }
    ++catalog_.blockCount;
  }

 private:
  static constexpr uint32_t kUnknownPosition = 0xFFFFFFFF;

  void Merge(const ChainBlock& block) {
    RecordSlot& before = catalog_.Slot(catalog_.blockCount);
    before.blockSize = static_cast<uint16_t>(before.blockSize + block.size);
    ++merged_;
    // Written once the whole chain is accepted: a file refused further on
    // keeps every byte it had.
    if (mergedSlots_.empty() || mergedSlots_.back().slot != catalog_.blockCount) {
      mergedSlots_.push_back({catalog_.blockCount, 0});
    }
    mergedSlots_.back().mergesUpToHere = merged_;
  }

  // A free block that took in the ones after it, and how many merges the
  // walk had made once it was done.
  struct MergedSlot {
    int slot;
    int mergesUpToHere;
  };

  // Refills the buffer from offset on: what it holds from there is kept,
  // and the rest read after it, up to its size or the end of the file. The
  // walk asks for no more than kMaxRecordData bytes, all inside the file,
  // so they are all there afterwards.
  DosStatus Fill(uint32_t offset) {
    const uint64_t end = uint64_t{bufferStart_} + bufferSize_;
    const uint32_t kept = offset >= bufferStart_ && offset <= end ? static_cast<uint32_t>(end - offset) : 0;
    std::memmove(buffer_.get(), buffer_.get() + (offset - bufferStart_), kept);
    bufferStart_ = offset;
    bufferSize_ = kept;
    const uint32_t wanted = std::min(capacity_ - kept, fileSize_ - (offset + kept));
    if (DosStatus status = ReadAt(offset + kept, buffer_.get() + kept, wanted); status != dos::kOk) {
      return status;
    }
    bufferSize_ = kept + wanted;
    return dos::kOk;
  }

  DosStatus ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    if (offset != position_) {
      if (DosStatus sought = store_.dos_.Seek(catalog_.file, offset); sought != dos::kOk) return sought;
    }
    position_ = offset + count;
    DosStatus status = store_.Read(buffer, count);
    if (status != dos::kOk) position_ = kUnknownPosition;
    return status;
  }

  // Each read costs a call to the host besides its bytes, so a full
  // catalogue goes in a few large ones; much larger, and the buffer would
  // no longer stay in the processor's cache while the walk looks at it.
  static constexpr uint32_t kBufferBytes = 262144;
  static_assert(kBufferBytes >= kMaxRecordData);

  CatalogStore& store_;
  Catalog& catalog_;
  const uint32_t fileSize_;
  // No more room than the file needs.
  const uint32_t capacity_ = std::clamp<uint32_t>(fileSize_, kMaxRecordData, kBufferBytes);
  std::unique_ptr<uint8_t[]> buffer_ =
      std::make_unique_for_overwrite<uint8_t[]>(capacity_ + KeywordIndexBuilder::kReadableAfterList);
  uint32_t bufferStart_ = 0;
  uint32_t bufferSize_ = 0;
  std::vector<MergedSlot> mergedSlots_;
  LoadedRecordSink* records_;
  const bool indexKeywords_;
  std::optional<KeywordIndexBuilder> keywords_;
  uint16_t stored_ = 0;
  int merged_ = 0;
  uint32_t position_ = kUnknownPosition;
};

StoreStatus CatalogStore::LoadCatalog(OpenMode mode, LoadedRecordSink* records, KeywordIndexing indexing) {
  const Operation operation(operations_);
  CloseCatalog();
  FileHandle file = -1;
  if (dos_.Open(catalog_.entry.FullName(), mode, &file) != dos::kOk) {
    CloseCatalog();
    return ErrRead;
  }
  catalog_.file = file;
  catalog_.catalogOpen = true;
  readOnly_ = mode == OpenMode::kRead;
  uint32_t fileSize = 0;
  if (dos_.FileSize(file, &fileSize) != dos::kOk) {
    CloseCatalog();
    return ErrRead;
  }
  Loading loading(*this, fileSize, records, !readOnly_ || indexing == KeywordIndexing::kBuild);
  const ChainWalk walk = WalkCatalogChain(loading, fileSize, loading);
  if (walk.status != StoreOk) {
    CloseCatalog();
    return walk.status;
  }
  loading.FinishKeywords();
  countOnDisk_ = walk.storedCount;
  if (!readOnly_ && loading.WriteMerges() != StoreOk) {
    CloseCatalog();
    return ErrWrite;
  }
  // Blocks taken back are not in the stored count yet: the commit stays
  // pending until it succeeds.
  if (!readOnly_ && (walk.merged > 0 || walk.takenBack > 0)) {
    catalog_.headerDirty = walk.takenBack > 0;
    (void)CommitCount();
  }
  return StoreOk;
}

StoreStatus CatalogStore::CreateCatalogFile(bool* nameTaken) {
  const Operation operation(operations_);
  if (nameTaken != nullptr) *nameTaken = false;
  CloseCatalog();
  FileHandle file = -1;
  // Created new: a file that came after the caller looked, or a link,
  // is never replaced nor written through.
  const DosStatus created = dos_.CreateNew(catalog_.entry.FullName(), &file);
  if (created != dos::kOk) {
    if (nameTaken != nullptr) *nameTaken = created == dos::kFileExists;
    return ErrWrite;
  }
  catalog_.file = file;
  if (WriteHeader() != StoreOk || CommitCount() != StoreOk) {
    // No partial file is left behind, which a retry would find in its way;
    // the file is the one just created, so nothing else is deleted.
    dos_.Close(file);
    dos_.Delete(catalog_.entry.FullName());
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
    // CommitCount itself refuses a catalogue opened for reading.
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
  readOnly_ = false;
  countOnDisk_ = -1;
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
