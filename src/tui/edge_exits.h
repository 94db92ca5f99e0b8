// The edges of a menu or selector from which an arrow key leaves it
// instead of wrapping.
#ifndef VARNELLE_TUI_EDGE_EXITS_H_
#define VARNELLE_TUI_EDGE_EXITS_H_

#include <cstdint>

namespace varnelle {

struct EdgeExits {
  uint8_t up, right, down, left;
};

}  // namespace varnelle

#endif  // VARNELLE_TUI_EDGE_EXITS_H_
