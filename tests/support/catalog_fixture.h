// A catalogue store over in-memory files with fault injection, sample
// records, and an independent reader of catalogue images that tests use to
// check what the store left on the disk.
#ifndef VARNELLE_TESTS_SUPPORT_CATALOG_FIXTURE_H_
#define VARNELLE_TESTS_SUPPORT_CATALOG_FIXTURE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/record.h"
#include "catalog/store.h"
#include "platform/fault_injecting_dos_files.h"
#include "platform/heap.h"
#include "support/memory_dos_files.h"
#include "support/recording_store_ui.h"

namespace varnelle {

inline constexpr const char* kCatalogName = "C:\\CAT\\TEST.KAT";

// A record whose encoded form is exactly encodedLength bytes (15 to 735);
// seed varies its texts.
CatalogRecord SampleRecord(int seed, size_t encodedLength = 60);

// A record whose block, cut short after its first 103 bytes, then
// overwritten from its start by a 35-byte block, leaves 68 bytes that read
// as a whole free block: 0x41 0x00 0x02 (the title's last letter, the empty
// reference, the keywords' length) and 65 bytes more.
CatalogRecord TornTailRecord();
inline constexpr uint32_t kTornTailCut = 103;

// A store on the file C:\CAT\TEST.KAT. Members in construction order.
struct StoreRig {
  MemoryDosFiles memory;
  FaultInjectingDosFiles faults{memory};
  Heap heap;
  KeywordIndex index{heap};
  std::unique_ptr<Catalog> catalog = MakeCatalog();
  RecordingStoreUi ui;
  CatalogStore store{*catalog, index, faults, heap, ui.ui()};

  static std::unique_ptr<Catalog> MakeCatalog();
  std::string File() const { return memory.FileBytes(kCatalogName); }
  // Sets the file and opens it; the load's code.
  StoreStatus Open(std::string bytes);
  // Saves the record: the slot it went to, or 0 when the save failed.
  int Save(const CatalogRecord& record);
  // The records of the open catalogue, in slot order, read back whole.
  std::vector<CatalogRecord> Records();
};

// A catalogue image read without the store.
struct ImageBlock {
  uint32_t offset;
  uint32_t size;
  uint8_t state;
};
struct Chain {
  uint16_t count = 0;
  std::vector<ImageBlock> blocks;  // as many as the count asks, while they fit
  bool complete = false;           // count blocks, each inside the file
  uint32_t end = 0;                // where the last block read ends
  uint32_t fileSize = 0;
};
Chain ReadChain(const std::string& image);

// Blocks of an image, as a test builds one.
struct BlockSpec {
  uint8_t state;
  size_t size;     // whole block
  int seed = 0;    // record blocks: SampleRecord(seed, ...)
};
std::string BuildCatalog(const std::vector<BlockSpec>& blocks, int count = -1);

// The decoded records of an image's counted chain, in file order.
std::vector<CatalogRecord> RecordsOfImage(const std::string& image);

// An image a power cut may leave, and after how many journalled changes.
struct PowerCut {
  size_t after;
  std::string image;
};
// Every image a power cut during the file's journalled changes may leave:
// after each change, with every subset of the unsynced ones (64 random
// subsets, drawn from seed, when more than 8 are pending).
std::vector<PowerCut> PowerCutImages(const MemoryDosFiles& memory, std::string_view name, uint32_t seed = 1);

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_CATALOG_FIXTURE_H_
