// What a damaged catalogue file still holds, found by a scan that follows
// the block chain and, where the chain breaks, resynchronises on the next
// plausible block. Every block is judged by the store's own chain reader.
#ifndef VARNELLE_CLI_SALVAGE_SCAN_H_
#define VARNELLE_CLI_SALVAGE_SCAN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"

namespace varnelle {

struct SalvagedRecord {
  uint32_t offset = 0;
  uint32_t size = 0;  // the whole block
  CatalogRecord record;
};

// Bytes that belong to no plausible block: [from, to).
struct LostBytes {
  uint32_t from = 0;
  uint32_t to = 0;
};

struct Salvage {
  bool headerSound = false;  // the header is a catalogue's
  std::string description;   // its description, when it is (code page 437)
  std::vector<SalvagedRecord> records;  // in file order
  std::vector<LostBytes> lost;          // in file order
};

// The blocks of a file start at offset 120, whatever its header and count
// say. A block is plausible when the chain reader accepts it alone and it
// looks as the store leaves blocks: a record whose data decodes and leaves
// at most 4 bytes of slack, or a free block of zeros. A free block is passed
// over; anything else is lost one byte at a time until a plausible record
// starts.
Salvage SalvageCatalogImage(std::string_view image);

}  // namespace varnelle

#endif  // VARNELLE_CLI_SALVAGE_SCAN_H_
