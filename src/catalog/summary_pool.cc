#include "catalog/summary_pool.h"

#include <new>
#include <type_traits>

namespace varnelle {

// The chunks go without a destructor called on their summaries.
static_assert(std::is_trivially_destructible_v<RecordSummary>);

RecordSummary* SummaryPool::Take() {
  if (!free_.empty()) {
    RecordSummary* summary = free_.back();
    free_.pop_back();
    return summary;
  }
  // Handed out from the chunk's start, so that summaries made together
  // lie together.
  if (usedOfLast_ == kChunk) {
    chunks_.push_back(std::make_unique_for_overwrite<Room[]>(kChunk));
    usedOfLast_ = 0;
  }
  return new (chunks_.back()[usedOfLast_++].bytes) RecordSummary;
}

void SummaryPool::Give(RecordSummary* summary) {
  *summary = RecordSummary{};
  free_.push_back(summary);
}

void SummaryPool::ReleaseAll() {
  chunks_.clear();
  usedOfLast_ = kChunk;
  free_.clear();
}

}  // namespace varnelle
