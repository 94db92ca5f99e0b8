// A catalogue file image opened as the program opens one: the load through
// the DOS layer, then every record read back. A load that succeeds must
// leave a block table that stays inside the file, and each record it took
// must read back whole, with the summary the load made of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_check.h"
#include "catalog/keyword_index.h"
#include "catalog/record.h"
#include "catalog/store.h"
#include "platform/heap.h"
#include "support/memory_dos_files.h"
#include "support/recording_store_ui.h"

namespace {

constexpr const char* kName = "C:\\CAT\\FUZZ.KAT";

void CheckFile(varnelle::MemoryDosFiles& memory) {
  varnelle::FileHandle handle = -1;
  if (memory.Open(kName, varnelle::OpenMode::kRead, &handle) != varnelle::dos::kOk) abort();
  varnelle::CatalogCheck check;
  varnelle::CheckCatalogFile(memory, handle, &check);
  memory.Close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnelle;
  const std::string image(reinterpret_cast<const char*>(data), size);
  MemoryDosFiles memory;
  memory.SetFile(kName, image);
  CheckFile(memory);

  Heap heap;
  KeywordIndex index{heap};
  auto catalog = std::make_unique<Catalog>();
  catalog->entry.directory = "C:\\CAT\\";
  catalog->entry.name = "FUZZ";
  catalog->entry.extension = ".KAT";
  RecordingStoreUi ui;
  {
    CatalogStore store{*catalog, index, memory, heap, ui.ui()};
    if (store.LoadCatalog() != StoreOk) return 0;
    uint32_t at = kFirstBlockOffset;
    for (int i = 1; i <= catalog->blockCount; ++i) {
      const RecordSlot& slot = catalog->Slot(i);
      if (slot.filePos != at || slot.blockSize == 0) abort();
      at += slot.blockSize;
      if (slot.state != SlotRecord) continue;
      CatalogRecord record;
      if (store.LoadRecord(i, &record) != StoreOk) abort();
      const RecordSummary& summary = *slot.summary;
      if (summary.title != record.title || summary.keywords != record.keywords ||
          summary.category != record.category || summary.referenceCode != ReferenceCode(record.reference)) {
        abort();
      }
    }
    if (at > memory.FileBytes(kName).size()) abort();
    store.CloseCatalog();
  }
  if (heap.Used() != 0 || memory.OpenHandles() != 0) abort();
  return 0;
}
