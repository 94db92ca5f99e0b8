// A read-only examination of a catalogue file: its header, its blocks, and
// the verdict of the one chain reader that opening uses too, so that a file
// the check calls sound opens, and one it calls damaged does not. What
// opening tidies (free neighbours merged, blocks taken back after the
// chain, bytes left out) is told apart from damage.
#ifndef VARNELLE_CATALOG_CATALOG_CHECK_H_
#define VARNELLE_CATALOG_CATALOG_CHECK_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/block_chain.h"
#include "catalog/store_status.h"
#include "platform/dos_files.h"

namespace varnelle {

struct CheckedBlock {
  uint32_t offset = 0;
  uint32_t size = 0;  // the whole block, prefix included
  uint8_t state = 0;
  BlockUse use = BlockUse::kKept;
  bool takenBack = false;  // found after the counted chain
};

struct CatalogCheck {
  std::array<std::string, 3> headerLines;  // signature, product, description
  uint16_t storedCount = 0;
  uint32_t fileSize = 0;
  std::vector<CheckedBlock> blocks;   // in file order, as far as opening reads them
  StoreStatus verdict = StoreOk;      // what opening the file gives
  std::vector<std::string> problems;  // why opening refuses it (code page 437)
  std::vector<std::string> notes;     // what opening tidies (code page 437)

  bool Sound() const { return verdict == StoreOk; }
};

// Examines the file open on handle; never writes. Gives 0, or the status of
// a read that failed (the check is then incomplete).
DosStatus CheckCatalogFile(DosFiles& dos, FileHandle file, CatalogCheck* check);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_CATALOG_CHECK_H_
