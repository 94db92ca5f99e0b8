// The five-row list of the file chooser: what it shows, its markers, and
// the keys that move its highlight.
#ifndef VARNELLE_CHOOSER_CHOOSER_LIST_H_
#define VARNELLE_CHOOSER_CHOOSER_LIST_H_

#include <vector>

#include "chooser/catalog_scan.h"
#include "platform/key_codes.h"
#include "tui/tui.h"

namespace varnelle {

inline constexpr int kFirstListRow = 17;
inline constexpr int kListRows = 5;

// The list's position. Entries are numbered from 1.
struct ChooserList {
  std::vector<ListedCatalog> files;
  int topIndex = 1;      // entry on the first list row
  int currentIndex = 1;  // highlighted entry
  int currentRow = kFirstListRow;
  int bottomIndex = 0;   // entry on the last list row in use

  int fileCount() const { return static_cast<int>(files.size()); }
  // Last list row in use.
  int lastRow() const;
  // Back to the first entry, on the first row.
  void Reset();
};

// Markers, the five rows cleared, and the entries from topIndex drawn.
void DrawChooserList(Tui& tui, ChooserList& list);

// Moves the highlight until a key ends the list: Esc, F1, Enter, Tab,
// Shift-Tab, or Up on the first entry (the directory field is above it).
// The key is returned; the highlighted entry is list.currentIndex.
KeyCode RunChooserListKeys(Tui& tui, ChooserList& list);

}  // namespace varnelle

#endif  // VARNELLE_CHOOSER_CHOOSER_LIST_H_
