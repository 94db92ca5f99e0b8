/*
 * Streams a store status as its signed code.
 */
#include "catalog/store_status.h"

#include <ostream>

namespace varnelle {

// A scoped enum has no implicit conversion; ErrRead prints -101.
std::ostream& operator<<(std::ostream& out, StoreStatus status) { return out << StatusCode(status); }

}  // namespace varnelle
