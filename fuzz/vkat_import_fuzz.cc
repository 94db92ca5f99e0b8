// A file given to vkat import, read as CSV (first byte even) or JSON (odd):
// every row checked as the import checks it, the rows it accepts saved into
// a new catalogue, which must reopen with the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/record.h"
#include "catalog/store.h"
#include "cli/import_rows.h"
#include "cli/json_import.h"
#include "platform/heap.h"
#include "support/memory_dos_files.h"
#include "support/recording_store_ui.h"

namespace {

using namespace varnelle;

std::unique_ptr<Catalog> NamedCatalog() {
  auto catalog = std::make_unique<Catalog>();
  catalog->entry.directory = "C:\\";
  catalog->entry.name = "IMPORT";
  catalog->entry.extension = ".KAT";
  return catalog;
}

// The record as the file keeps it (trailing spaces gone, default texts and
// references in their stored forms): its encoding decoded. Encoding that
// again must give the same bytes.
CatalogRecord AsStored(const CatalogRecord& record) {
  const std::string bytes = EncodeRecord(record);
  CatalogRecord stored;
  if (!DecodeRecord(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                    &stored) ||
      EncodeRecord(stored) != bytes) {
    abort();
  }
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<ImportRow> rows = (data[0] & 1) ? JsonImportRows(text) : CsvImportRows(text);
  std::vector<CatalogRecord> accepted;
  for (const ImportRow& row : rows) {
    CatalogRecord record;
    if (RowRecord(row, &record).empty()) accepted.push_back(record);
  }
  if (accepted.empty()) return 0;
  if (accepted.size() > 50) accepted.resize(50);

  MemoryDosFiles memory;
  Heap heap;
  KeywordIndex index{heap};
  RecordingStoreUi ui;
  auto catalog = NamedCatalog();
  {
    CatalogStore store{*catalog, index, memory, heap, ui.ui()};
    if (store.CreateCatalogFile() != StoreOk) abort();
    for (const CatalogRecord& record : accepted) {
      if (store.SaveRecord(record) != StoreOk) abort();
    }
    store.CloseCatalog();
  }
  auto reopened = NamedCatalog();
  CatalogStore store{*reopened, index, memory, heap, ui.ui()};
  if (store.LoadCatalog() != StoreOk || reopened->recordCount != accepted.size()) abort();
  for (int i = 1; i <= reopened->blockCount; ++i) {
    CatalogRecord record;
    if (store.LoadRecord(i, &record) != StoreOk) abort();
    if (record != AsStored(accepted[i - 1])) abort();
  }
  store.CloseCatalog();
  return 0;
}
