// The program's heap as the store sees it: how much can still be had, with
// a budget that tests set to reach the low-memory paths.
#ifndef VARNELLE_PLATFORM_HEAP_H_
#define VARNELLE_PLATFORM_HEAP_H_

#include <cstddef>
#include <cstdint>
#include <limits>

namespace varnelle {

class Heap {
 public:
  static constexpr int64_t kUnlimited = std::numeric_limits<int32_t>::max();

  // The largest block that could be allocated now.
  int64_t LargestFreeBlock() const { return budget_ < 0 ? kUnlimited : budget_ - used_; }

  // Limits the heap to a number of bytes (negative: no limit).
  void SetBudget(int64_t bytes) { budget_ = bytes; }

  // Accounts for an allocation; false (nothing taken) when it cannot be met.
  bool Take(size_t bytes) {
    if (budget_ >= 0 && static_cast<int64_t>(bytes) > budget_ - used_) return false;
    used_ += static_cast<int64_t>(bytes);
    return true;
  }
  void Give(size_t bytes) { used_ -= static_cast<int64_t>(bytes); }
  int64_t Used() const { return used_; }

 private:
  int64_t budget_ = -1;
  int64_t used_ = 0;
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_HEAP_H_
