// What an operation of the store, or the loading of a catalogue, gives:
// success or one of the store's error codes. The values are the codes the
// program has always used; callers cannot drop a result unread.
#ifndef VARNELLE_CATALOG_STORE_STATUS_H_
#define VARNELLE_CATALOG_STORE_STATUS_H_

#include <cstdint>
#include <iosfwd>

namespace varnelle {

enum class [[nodiscard]] StoreStatus : int16_t {
  StoreOk = 0,
  ErrRead = -101,       // a read failed (after the retry dialog)
  ErrWrite = -102,      // a write, seek, truncation, close or reopen failed
  ErrDamaged = -103,    // not a catalogue, or its chain does not hold its count
  ErrNoMemory = -201,   // not enough heap memory
  ErrDiskFull = -202,   // not enough free space on the catalogue's drive
  ErrTableFull = -204,  // the block table already holds 2500 blocks
  ErrCancelled = -666,  // loading cancelled by the user
};
using enum StoreStatus;

constexpr int16_t StatusCode(StoreStatus status) { return static_cast<int16_t>(status); }

// The code as a number, for test failures and logs.
std::ostream& operator<<(std::ostream& out, StoreStatus status);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_STORE_STATUS_H_
