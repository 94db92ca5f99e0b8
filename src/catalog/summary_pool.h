// Host memory for the record summaries, taken in chunks: opening makes one
// per record, and one allocation each costs more than the rest of its work.
// The heap budget accounts each summary as before; this is only where the
// bytes live.
#ifndef VARNELLE_CATALOG_SUMMARY_POOL_H_
#define VARNELLE_CATALOG_SUMMARY_POOL_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "catalog/catalog.h"

namespace varnelle {

class SummaryPool {
 public:
  // A summary as new, empty.
  RecordSummary* Take();
  // Puts it back.
  void Give(RecordSummary* summary);
  // Lets every chunk go once no summary is in use (a closed catalogue).
  void ReleaseAll();

 private:
  static constexpr size_t kChunk = 256;
  // Room for kChunk summaries, each made only when it is handed out: a
  // summary made then is written at once, where making the whole chunk
  // ahead would go over all its memory once more before.
  struct Room {
    alignas(RecordSummary) std::byte bytes[sizeof(RecordSummary)];
  };
  std::vector<std::unique_ptr<Room[]>> chunks_;
  size_t usedOfLast_ = kChunk;  // summaries handed out from the last chunk
  std::vector<RecordSummary*> free_;
};

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_SUMMARY_POOL_H_
