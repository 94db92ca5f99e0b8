// What screens remember from one use to the next, for the whole run.
#ifndef VARNELLE_CONTEXT_SCREEN_MEMORY_H_
#define VARNELLE_CONTEXT_SCREEN_MEMORY_H_

namespace varnelle {

struct ScreenMemory {
  // The entry form's command bar comes back on the item last chosen.
  int entryBarItem = 2;
  // The view menu, and the bars of the keyword search ("R" search at
  // first), the record list and the record view.
  int viewMenuItem = 1;
  int keywordBarItem = 2;
  int listBarItem = 1;
  int recordBarItem = 1;
  int reportBarItem = 1;  // the report dialog's bar
  // The information screen's bar and the create dialog's bar ("C" at first).
  int informationItem = 2;
  int createItem = 2;
};

}  // namespace varnelle

#endif  // VARNELLE_CONTEXT_SCREEN_MEMORY_H_
