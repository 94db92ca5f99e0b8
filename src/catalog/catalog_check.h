// A read-only walk along the block chain of a catalogue file, which reports
// every inconsistency instead of stopping at the first, so that a damaged
// file can be examined before anything tries to mend it.
#ifndef VARNELLE_CATALOG_CATALOG_CHECK_H_
#define VARNELLE_CATALOG_CATALOG_CHECK_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace varnelle {

struct CheckedBlock {
  uint32_t offset = 0;
  uint32_t size = 0;  // the whole block, prefix included
  uint8_t state = 0;
};

struct CatalogCheck {
  std::array<std::string, 3> headerLines;  // signature, product, description
  uint16_t storedCount = 0;
  uint32_t fileSize = 0;
  std::vector<CheckedBlock> blocks;  // in file order, as far as they could be followed
  std::vector<std::string> problems;  // one French sentence each (code page 437)

  bool Sound() const { return problems.empty(); }
};

// Walks the file open on handle; never writes. Gives 0, or the status of a
// read that failed (the check is then incomplete).
DosStatus CheckCatalogFile(DosFiles& dos, FileHandle file, CatalogCheck* check);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_CATALOG_CHECK_H_
