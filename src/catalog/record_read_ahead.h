// Records read for a reader of many of them, such as a report: a record
// that follows the one read before it in the table comes out of one large
// read of the file, the others are read alone as LoadRecord reads them.
#ifndef VARNELLE_CATALOG_RECORD_READ_AHEAD_H_
#define VARNELLE_CATALOG_RECORD_READ_AHEAD_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalog/record.h"
#include "catalog/store.h"

namespace varnelle {

class RecordReadAhead {
 public:
  static constexpr size_t kReadAheadBytes = 65536;

  // The catalogue must not change while the reader is in use: the bytes
  // read ahead would no longer be the file's.
  explicit RecordReadAhead(CatalogStore& store) : store_(store) {}

  // The record of slot, as LoadRecord gives it. A read ahead that fails is
  // not told: the record is then read alone, through the retry prompt.
  StoreStatus Load(int slot, CatalogRecord* record);

 private:
  CatalogStore& store_;
  std::vector<uint8_t> ahead_;
  uint32_t aheadStart_ = 0;
  uint32_t aheadSize_ = 0;
  int lastSlot_ = -1;
};

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_RECORD_READ_AHEAD_H_
