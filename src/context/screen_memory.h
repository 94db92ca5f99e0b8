// What screens remember from one use to the next, for the whole run.
#ifndef VARNELLE_CONTEXT_SCREEN_MEMORY_H_
#define VARNELLE_CONTEXT_SCREEN_MEMORY_H_

namespace varnelle {

struct ScreenMemory {
  // The entry form's command bar comes back on the item last chosen.
  int entryBarItem = 2;
};

}  // namespace varnelle

#endif  // VARNELLE_CONTEXT_SCREEN_MEMORY_H_
