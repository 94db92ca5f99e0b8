// What the entry form's tests run on: the program's own screen library, a
// Context over an in-memory catalogue C:\CAT\TEST.KAT whose file calls
// pass through fault injection, and readers of what the form left behind.
#ifndef VARNELLE_TESTS_SUPPORT_ENTRY_RIG_H_
#define VARNELLE_TESTS_SUPPORT_ENTRY_RIG_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/keyword_index.h"
#include "catalog/record.h"
#include "catalog/store.h"
#include "platform/heap.h"
#include "support/catalog_fixture.h"
#include "support/context_rig.h"

namespace varnelle {

struct EntryRig : ContextRig {
  // An empty catalogue, or the catalogue image given, open.
  explicit EntryRig(const std::string& image = "", bool colours = true) : ContextRig(colours) {
    Load(ProgramLibrary());
    catalog.entry = {"C:\\CAT\\", "TEST", ".KAT", "Essai"};
    if (image.empty()) {
      EXPECT_EQ(StoreOk, store.CreateCatalogFile());
    } else {
      dos.SetFile(kCatalogName, image);
      EXPECT_EQ(StoreOk, store.LoadCatalog());
    }
  }

  void Tabs(int n) {
    for (int i = 0; i < n; ++i) console.Type(keys::Tab);
  }
  std::string File() const { return dos.FileBytes(kCatalogName); }
  // The records of the file as an independent reader finds them.
  std::vector<CatalogRecord> Stored() const { return RecordsOfImage(File()); }
  // True when a fresh store opens the file as it is now.
  bool Reopens() const {
    MemoryDosFiles copy;
    copy.SetFile(kCatalogName, File());
    Heap h;
    KeywordIndex k{h};
    RecordingStoreUi ui;
    auto c = StoreRig::MakeCatalog();
    CatalogStore s{*c, k, copy, h, ui.ui()};
    return s.LoadCatalog() == StoreOk;
  }
  // Keyword index contents as "keyword:count" pairs, in order.
  std::vector<std::string> Index() const {
    std::vector<std::string> out;
    for (const KeywordNode* n = keywords.firstKeyword; n != nullptr; n = n->next) {
      out.push_back(std::string(n->keyword()) + ":" + std::to_string(n->useCount));
    }
    return out;
  }
  // Where the cursor stood when the program read its k-th key (0-based).
  std::pair<int, int> CursorAt(size_t k) const {
    const Screen& s = console.frames.at(k);
    return {s.cursorRow, s.cursorCol};
  }
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_ENTRY_RIG_H_
