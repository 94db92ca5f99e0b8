#include "catalog/record_read_ahead.h"

#include <span>

namespace varnelle {

StoreStatus RecordReadAhead::Load(int slot, CatalogRecord* record) {
  const Catalog& catalog = store_.catalog();
  const bool next = lastSlot_ < 0 || slot == lastSlot_ + 1;
  lastSlot_ = slot;
  if (!catalog.catalogOpen || slot < 1 || slot > catalog.blockCount) return store_.LoadRecord(slot, record);
  const RecordSlot& block = catalog.Slot(slot);
  if (!RecordSlotReadable(block)) return store_.LoadRecord(slot, record);
  // Where the block lies in the bytes read ahead; not there at all when
  // past their end (a block before them wraps round to past it).
  auto inAhead = [&] {
    const uint64_t place = uint64_t{block.filePos} - aheadStart_;
    return place <= aheadSize_ && block.blockSize <= aheadSize_ - place;
  };
  // Slots in a row are blocks side by side: reading ahead pays for a
  // record read in the table's order, not for one picked anywhere.
  if (!inAhead() && next) {
    ahead_.resize(kReadAheadBytes);
    aheadStart_ = block.filePos;
    if (store_.ReadAhead(block.filePos, ahead_, &aheadSize_) != StoreOk) aheadSize_ = 0;
  }
  if (!inAhead()) return store_.LoadRecord(slot, record);
  const std::span<const uint8_t> data(ahead_.data() + (block.filePos - aheadStart_) + kBlockPrefixSize,
                                      block.blockSize - kBlockPrefixSize);
  return DecodeRecord(data, record) ? StoreOk : ErrRead;
}

}  // namespace varnelle
