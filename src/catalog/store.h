// The catalogue store: keeps the open catalogue's file and its block table
// in step. Every change is written to the file before the call returns.
#ifndef VARNELLE_CATALOG_STORE_H_
#define VARNELLE_CATALOG_STORE_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/record.h"
#include "catalog/store_ui.h"
#include "catalog/summary_pool.h"
#include "platform/dos_files.h"
#include "platform/heap.h"

namespace varnelle {

// Told of each record as opening reads it, for a reader that needs no more
// of the records than their heads and so no second pass over the file.
class LoadedRecordSink {
 public:
  virtual ~LoadedRecordSink() = default;
  // The record now in the slot; the head's views hold during the call only.
  virtual void RecordLoaded(int slot, const RecordHead& head) = 0;
};

// Whether opening builds the keyword index. A reader that never looks a
// keyword up skips it; only a catalogue opened for reading may go without.
enum class KeywordIndexing { kBuild, kSkip };

class CatalogStore {
 public:
  CatalogStore(Catalog& catalog, KeywordIndex& index, DosFiles& dos, Heap& heap, StoreUi ui)
      : catalog_(catalog), index_(index), dos_(dos), heap_(heap), ui_(ui) {}
  ~CatalogStore();  // releases the summaries (the file is left to FlushCatalog)

  // Opening and closing. LoadCatalog and CreateCatalogFile work on the file
  // named by catalog.entry. A catalogue opened for reading (kRead) needs no
  // write access and is never written: neighbouring free blocks are merged
  // in the table only, and every change is refused with ErrWrite.
  // records, when given, is told of each record as it is read, also when
  // the open fails later. kSkip leaves the keyword index empty on a kRead
  // open and is ignored otherwise: a catalogue that can change keeps it.
  StoreStatus LoadCatalog(OpenMode mode = OpenMode::kReadWrite, LoadedRecordSink* records = nullptr,
                          KeywordIndexing indexing = KeywordIndexing::kBuild);
  // CreateCatalogFile never replaces a file: when anything has the name it
  // gives ErrWrite and, when asked, says so in *nameTaken.
  StoreStatus CreateCatalogFile(bool* nameTaken = nullptr);
  void CloseCatalog();
  void FlushCatalog();

  // Record storage. On success *slot (when given) is where the record went.
  StoreStatus SaveRecord(const CatalogRecord& record, int* slot = nullptr);
  // *slot is lowered by one when the freed block merged into the one before.
  StoreStatus DeleteRecord(int* slot);
  StoreStatus LoadRecord(int slot, CatalogRecord* record);
  // LoadRecord's read without the decoding: *data is the record's data in
  // buffer, not yet checked (ScanStoredTexts checks it as DecodeRecord does).
  StoreStatus LoadRecordData(int slot, std::array<uint8_t, kLargestRecordBlock>& buffer,
                             std::span<const uint8_t>* data);
  // Up to buffer.size() bytes of the file from offset, in one read and
  // without the retry prompt, for a reader of many records at once; *done
  // is how many came (fewer at the end of the file). A reader whose read
  // fails reads its records again with LoadRecordData.
  StoreStatus ReadAhead(uint32_t offset, std::span<uint8_t> buffer, uint32_t* done);
  StoreStatus WriteHeader();
  StoreStatus CommitCount();

  bool EnoughMemoryForRecord();
  void ShowStoreError(StoreStatus status);

  // Exposed for tests and tools. FindBlockSlot gives the first free block
  // large enough, or the slot after the last block, in *slot.
  StoreStatus FindBlockSlot(uint16_t size, int* slot);
  StoreStatus WriteFreeBlock(const RecordSlot& slot);

  Catalog& catalog() { return catalog_; }

  // True while one of the calls above is under way. It may be waiting in a
  // retry dialog, where a hang-up can arrive: the store must not be called
  // again from there.
  bool OperationUnderWay() const { return operations_ > 0; }

 private:
  // Marks a call as under way for its lifetime.
  class Operation {
   public:
    explicit Operation(int& count) : count_(count) { ++count_; }
    ~Operation() { --count_; }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    int& count_;
  };

  // Drive letter of the catalogue, for the retry prompts.
  char Drive() const;
  DosStatus Read(void* buffer, uint32_t count);
  DosStatus Write(const void* data, uint32_t count);
  // Writes the count at offset 118 and syncs (no data sync before it). Its
  // callers refuse a store opened for reading before they get here.
  StoreStatus WriteCount(uint16_t count);
  // Writes a free block's prefix alone; WriteFreePrefix syncs it too.
  StoreStatus PutFreePrefix(const RecordSlot& slot);
  StoreStatus WriteFreePrefix(const RecordSlot& slot);
  // Writes the zeros of a free block's data, right after its prefix.
  StoreStatus WipeFreeData(const RecordSlot& slot);

  // Summaries are accounted on the heap; null when it cannot hold one.
  RecordSummary* NewSummary();
  void ReleaseSummary(RecordSlot* slot);
  void ReleaseAllSummaries();

  // Opening's side of the walk along the chain (catalog/block_chain.h).
  class Loading;

  // Record storage.
  StoreStatus StoreIntoFreeBlock(int s, std::string& block, const CatalogRecord& record);
  StoreStatus AppendBlock(int s, const std::string& block, const CatalogRecord& record);
  // Cuts the file at end, if it is longer, and syncs.
  StoreStatus CutFileAt(uint32_t end);
  bool FillSummary(RecordSlot* slot, const CatalogRecord& record);
  // The free block a deletion of slot i leaves: slots first to last (i and
  // the free neighbours it merges with) become one block.
  struct FreedBlock {
    int first;
    int last;
    RecordSlot block;
  };
  FreedBlock BlockFreedBy(int i) const;
  // Frees slot i in the table and merges slots first to last into one.
  void FreeInTable(int i, const FreedBlock& freed);
  void ClearSlots();

  Catalog& catalog_;
  KeywordIndex& index_;
  DosFiles& dos_;
  Heap& heap_;
  SummaryPool summaries_;
  StoreUi ui_;
  int operations_ = 0;
  bool readOnly_ = false;
  // The count last written at offset 118, -1 when not known (a new file, a
  // rewritten header, a write that failed): whether writing a count must
  // wait for the disk depends on it.
  int32_t countOnDisk_ = -1;
};

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_STORE_H_
