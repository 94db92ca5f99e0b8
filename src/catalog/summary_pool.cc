#include "catalog/summary_pool.h"

namespace varnelle {

RecordSummary* SummaryPool::Take() {
  if (free_.empty()) {
    chunks_.push_back(std::make_unique<RecordSummary[]>(kChunk));
    RecordSummary* chunk = chunks_.back().get();
    free_.reserve(free_.size() + kChunk);
    // Handed out from the chunk's start, so that summaries made together
    // lie together.
    for (size_t i = kChunk; i > 0; --i) free_.push_back(&chunk[i - 1]);
  }
  RecordSummary* summary = free_.back();
  free_.pop_back();
  return summary;
}

void SummaryPool::Give(RecordSummary* summary) {
  // Assigning a fresh summary would keep the texts' buffers.
  std::destroy_at(summary);
  std::construct_at(summary);
  free_.push_back(summary);
}

void SummaryPool::ReleaseAll() {
  chunks_.clear();
  free_.clear();
}

}  // namespace varnelle
