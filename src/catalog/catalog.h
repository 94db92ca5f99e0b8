// The open catalogue in memory: its block table and record summaries.
#ifndef VARNELLE_CATALOG_CATALOG_H_
#define VARNELLE_CATALOG_CATALOG_H_

#include <array>
#include <cstdint>
#include <string>

#include "catalog/record.h"
#include "catalog/store_status.h"
#include "catalog/summary_text.h"
#include "platform/dos_files.h"

namespace varnelle {

inline constexpr int kMaxBlocks = 2500;
inline constexpr uint32_t kFirstBlockOffset = 120;
// The header text fills the file up to the block count.
inline constexpr uint32_t kBlockCountOffset = 118;
// Two neighbouring free blocks merge into one only within this size (loading
// allows it exactly, deleting stays below it).
inline constexpr uint32_t kFreeMergeLimit = 32768;

// What the browser, searches and sorting know of a record without reading it.
struct RecordSummary {
  uint16_t category = 0;
  SummaryText title;
  uint8_t referenceCode = 0;
  SummaryText keywords;
};

enum SlotState : uint8_t { SlotEmpty = 0, SlotRecord = 1, SlotFree = 2 };

struct RecordSlot {
  uint32_t filePos = 0;
  uint16_t blockSize = 0;  // the whole block, prefix included
  RecordSummary* summary = nullptr;
  uint8_t state = SlotEmpty;
};

// A record slot of a size a record block can have: anything else in the
// table is damage, and is never read into a block's buffer.
inline bool RecordSlotReadable(const RecordSlot& slot) {
  return slot.state == SlotRecord && slot.blockSize >= kBlockPrefixSize && slot.blockSize <= kLargestRecordBlock;
}

struct CatalogEntry {
  std::string directory;  // drive and directory, ending in a backslash
  std::string name;       // without extension
  std::string extension;  // ".KAT" once chosen
  std::string description;

  std::string FullName() const { return directory + name + extension; }
};

struct Catalog {
  CatalogEntry entry;
  FileHandle file = -1;
  uint16_t blockCount = 0;
  uint16_t recordCount = 0;
  bool catalogOpen = false;
  bool headerDirty = false;
  std::array<RecordSlot, kMaxBlocks> slots{};

  // Slots are numbered from 1.
  RecordSlot& Slot(int i) { return slots[i - 1]; }
  const RecordSlot& Slot(int i) const { return slots[i - 1]; }
};

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_CATALOG_H_
