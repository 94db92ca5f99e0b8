// The one reader of a catalogue file's block chain. Opening a catalogue and
// checking one both walk the file through it, so what the check calls
// sound is exactly what opening accepts, and what it calls tidying is
// exactly what opening mends.
//
// The walk follows the counted chain, merges neighbouring free blocks as
// opening does, and takes back the blocks found after it only when they are
// whole, valid blocks exactly up to the end of the file: what a change cut
// short before its count was committed leaves. Anything else after the
// chain (the remains of an unfinished append) is left out.
#ifndef VARNELLE_CATALOG_BLOCK_CHAIN_H_
#define VARNELLE_CATALOG_BLOCK_CHAIN_H_

#include <cstdint>

#include "catalog/record.h"
#include "catalog/store_status.h"
#include "platform/dos_files.h"

namespace varnelle {

// Where the walk's bytes come from: the store reads through its retry
// dialog, the check reads plainly. The walk asks only for bytes inside the
// file's size, and never more than kMaxRecordData at once.
class ChainSource {
 public:
  virtual ~ChainSource() = default;
  virtual DosStatus ReadAt(uint32_t offset, void* buffer, uint32_t count) = 0;
  // Points *bytes at the count bytes at offset, valid until the next call:
  // read into scratch (room for count), or, where the source holds them
  // already, into its own copy.
  virtual DosStatus ViewAt(uint32_t offset, uint32_t count, uint8_t* scratch, const uint8_t** bytes) {
    *bytes = scratch;
    return ReadAt(offset, scratch, count);
  }
};

// A block as its prefix describes it.
struct ChainBlock {
  uint32_t offset = 0;
  uint32_t size = 0;  // the whole block, prefix included
  uint8_t state = 0;
};

// Why the walk refused the file (kNone: it did not).
enum class ChainFault : uint8_t {
  kNone,
  kTooShort,        // shorter than the header and the count
  kNotCatalogue,    // the header is not a catalogue's
  kCountTooLarge,   // more blocks than the table holds
  kCutShort,        // a counted block runs past the end of the file
  kBlockTooLarge,   // larger than a slot of the table can say
  kUnknownState,    // neither a record nor free space
  kRecordTooLong,   // more data than a record block holds
  kUnreadable,      // the record does not decode
  kReadFailed,      // the disk could not be read
};

// How opening uses a block the walk read.
enum class BlockUse : uint8_t {
  kKept,    // a slot of its own
  kMerged,  // added to the free block kept before it
};

// Told of the walk's progress, in file order. A result other than StoreOk
// from BeforeRecord or Counted stops the walk with it.
class ChainVisitor {
 public:
  virtual ~ChainVisitor() = default;
  // The header is a catalogue's; the count it stores.
  virtual void Begin(uint16_t storedCount) = 0;
  // Before the data of a record block is read.
  virtual StoreStatus BeforeRecord() = 0;
  // A counted block has been read (from 1).
  virtual StoreStatus Counted(uint16_t done) = 0;
  // A block and its use; record is the head of a record block, its views
  // valid during the call. takenBack: found after the counted chain.
  virtual void Block(const ChainBlock& block, const RecordHead* record, BlockUse use, bool takenBack) = 0;
};

// What the walk found.
struct ChainWalk {
  StoreStatus status = StoreOk;  // what opening the file gives
  ChainFault fault = ChainFault::kNone;
  ChainBlock faultBlock;         // the block a block fault is about
  uint16_t faultIndex = 0;       // its number in the file, from 1
  uint32_t present = 0;          // kCutShort, kTooShort: the bytes there are
  uint16_t storedCount = 0;
  uint16_t blocksRead = 0;       // whole blocks read, merged ones included
  int merged = 0;                // free blocks merged into the one before
  int takenBack = 0;             // blocks taken back after the counted chain
  uint32_t chainEnd = 0;         // where the chain opening keeps ends
  uint32_t ignoredBytes = 0;     // after chainEnd, left out
};

// Walks the file of the given size; never writes.
ChainWalk WalkCatalogChain(ChainSource& source, uint32_t fileSize, ChainVisitor& visitor);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_BLOCK_CHAIN_H_
