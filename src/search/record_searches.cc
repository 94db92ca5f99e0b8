#include "search/record_searches.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/record_read_ahead.h"
#include "search/stored_text_search.h"

namespace varnelle {
namespace {

// The loop both searches share: each record's data, from the bytes read
// ahead or else read alone as LoadRecord reads it (through the retry
// prompt), then the progress step and the test. The file is read in the
// pieces a report reads it in: a call to the disk per record costs more
// than its bytes.
bool SearchRecords(CatalogStore& store, SelectionKind kind, const SearchTerms& terms, ProgressSink& progress,
                   Selection* selection) {
  selection->kind = kind;
  selection->count = 0;
  StoredTextSearch search(kind, terms);
  const Catalog& catalog = store.catalog();
  std::vector<uint8_t> ahead(RecordReadAhead::kReadAheadBytes);
  uint64_t aheadStart = 0;
  uint32_t aheadSize = 0;
  std::array<uint8_t, kLargestRecordBlock> alone;
  // Where the block lies in the bytes read ahead; not at all when beyond
  // their size (a block before them wraps round to beyond it).
  auto placeInAhead = [&](const RecordSlot& slot) { return uint64_t{slot.filePos} - aheadStart; };
  auto inAhead = [&](const RecordSlot& slot) {
    return placeInAhead(slot) <= aheadSize && slot.blockSize <= aheadSize - placeInAhead(slot);
  };
  for (int i = 1; i <= catalog.blockCount; ++i) {
    const RecordSlot& slot = catalog.Slot(i);
    if (slot.state != SlotRecord) continue;
    if (!inAhead(slot)) {
      aheadStart = slot.filePos;
      (void)store.ReadAhead(slot.filePos, ahead, &aheadSize);
      search.Look(std::span<const uint8_t>(ahead.data(), aheadSize));
    }
    StoredMatch match = StoredMatch::kUnreadable;
    if (inAhead(slot) && slot.blockSize >= kBlockPrefixSize && slot.blockSize <= kLargestRecordBlock) {
      match = search.Test(placeInAhead(slot) + kBlockPrefixSize, slot.blockSize - kBlockPrefixSize);
    } else {
      // Cut short, or the read ahead failed: the bytes searched are no
      // longer those read ahead.
      aheadSize = 0;
      std::span<const uint8_t> data;
      if (store.LoadRecordData(i, alone, &data) != StoreOk) continue;
      search.Look(data);
      match = search.Test(0, data.size());
    }
    if (match == StoredMatch::kUnreadable) continue;
    if (progress.Step(static_cast<uint16_t>(i))) return false;
    if (match == StoredMatch::kFound) selection->Append(slot.summary);
  }
  return true;
}

}  // namespace

bool SearchAuthors(CatalogStore& store, const SearchTerms& terms, ProgressSink& progress,
                   Selection* selection) {
  return SearchRecords(store, KindAuthors, terms, progress, selection);
}

bool SearchAllFields(CatalogStore& store, const SearchTerms& terms, ProgressSink& progress,
                     Selection* selection) {
  return SearchRecords(store, KindAllFields, terms, progress, selection);
}

}  // namespace varnelle
