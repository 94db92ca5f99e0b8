// What the browser's tests run on: the entry form's rig (the program's
// screen library, an open in-memory catalogue) with records added the way
// opening a catalogue indexes them, and readers of the list on the screen.
#ifndef VARNELLE_TESTS_SUPPORT_BROWSE_RIG_H_
#define VARNELLE_TESTS_SUPPORT_BROWSE_RIG_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"
#include "support/entry_rig.h"
#include "text/cp437.h"

namespace varnelle {

struct BrowseRig : EntryRig {
  // Stores a record (texts in code page 437) and indexes its keywords.
  int Add(std::string_view title, std::string_view reference = "", uint16_t category = 0,
          std::string_view keywordList = "", std::string_view authors = "") {
    CatalogRecord r;
    r.title = title;
    r.reference = reference;
    r.category = category;
    r.keywords = keywordList;
    r.authors = authors;
    int slot = 0;
    EXPECT_EQ(StoreOk, store.SaveRecord(r, &slot));
    keywords.UpdateKeywordIndex("", r.keywords);
    return slot;
  }
  // Screen text (UTF-8) as the program saw it when it read key k (0-based).
  std::string At(size_t k, int row, int col = 1, int count = 80) const {
    return RowText(console.frames.at(k), row, col, count);
  }
  // Titles on the list page of frame k, rows 5 to 20, column 19 on.
  std::vector<std::string> Titles(size_t k) const {
    std::vector<std::string> out;
    for (int row = 6; row <= 19; ++row) {
      std::string t = At(k, row, 19, 40);
      t.erase(t.find_last_not_of(' ') + 1);
      if (!t.empty()) out.push_back(t);
    }
    return out;
  }
  // The title on the cursor's row at key k.
  std::string CurrentTitle(size_t k) const {
    std::string t = At(k, console.frames.at(k).cursorRow, 19, 58);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  // The row the cursor (the current bar) stood on at key k.
  int CursorRow(size_t k) const { return console.frames.at(k).cursorRow; }
  size_t Keys() const { return console.frames.size(); }
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_BROWSE_RIG_H_
