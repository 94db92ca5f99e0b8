/*
 * Checks an open catalogue file by running the shared chain walk over it with a plain reader as
 * source and a block list as visitor. The walk's result then becomes French sentences in code page
 * 437: problems for what makes opening refuse the file, notes for what opening would merge, take
 * back or leave out. The header is read once here, for its lines and count, and again by the walk,
 * which alone decides the verdict. A failed read ends the check with its status instead of a
 * verdict.
 */
#include "catalog/catalog_check.h"

#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/header_text.h"
#include "catalog/record.h"
#include "text/cp437.h"
#include "text/little_endian.h"
#include "text/strings.h"

namespace varnelle {
namespace {

std::string Num(size_t n) { return IntToStr(static_cast<int32_t>(n)); }

std::string BlockName(size_t index, uint32_t offset) { return Cat("Bloc ", Num(index), " (offset ", Num(offset), ")"); }

// Plain reads; a failure is kept, for the caller to report. The walk stops
// at the first read that fails, so there is never a second one.
class PlainSource final : public ChainSource {
 public:
  // The handle stays the caller's: it is neither opened nor closed here. ViewAt is not overridden,
  // so the bytes always go through the walk's scratch.
  PlainSource(DosFiles& dos, FileHandle file) : dos_(dos), file_(file) {}
  DosStatus ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    uint32_t done = 0;
    DosStatus status = dos_.Seek(file_, offset);
    if (status == dos::kOk) status = dos_.Read(file_, buffer, count, &done);
    if (status != dos::kOk) failed_ = status;
    return status;
  }
  DosStatus failed() const { return failed_; }

 private:
  DosFiles& dos_;
  FileHandle file_;
  DosStatus failed_ = dos::kOk;
};

// Lists the blocks as opening uses them.
class BlockList final : public ChainVisitor {
 public:
  // The visitor's replies are all StoreOk, so only a fault in the file or a failed read can end
  // the walk early. The walk reports a block only after it has passed, so a faulty block is
  // missing from the list; merged ones are in it, which keeps entry i equal to block i + 1 of the
  // file.
  explicit BlockList(std::vector<CheckedBlock>* blocks) : blocks_(*blocks) {}
  void Begin(uint16_t) override {}
  StoreStatus BeforeRecord() override { return StoreOk; }
  StoreStatus Counted(uint16_t) override { return StoreOk; }
  void Block(const ChainBlock& b, const RecordHead*, BlockUse use, bool takenBack) override {
    blocks_.push_back(CheckedBlock{b.offset, b.size, b.state, use, takenBack});
  }

 private:
  std::vector<CheckedBlock>& blocks_;
};

// Why opening refuses the file, one sentence a fact.
void DescribeFault(const ChainWalk& walk, std::vector<std::string>* problems) {
  // Header faults leave the index at 0; their sentences do not use the name. The limits in the
  // texts below (120, 2500, 65535, 739) are written out, so a change to the format's constants has
  // to be made here too.
  const std::string name = BlockName(walk.faultIndex, walk.faultBlock.offset);
  switch (walk.fault) {
    case ChainFault::kNone:
    case ChainFault::kReadFailed:
      return;
    case ChainFault::kTooShort:
      problems->push_back(Cat("Fichier trop court pour un catalogue : ", Num(walk.present),
                              " octets au lieu de 120 au moins."));
      return;
    case ChainFault::kNotCatalogue:
      problems->push_back(std::string("En-tête non reconnu : ce n'est pas un catalogue."_cp437));
      return;
    case ChainFault::kCountTooLarge:
      problems->push_back(Cat("Nombre de blocs enregistré trop grand : "_cp437, Num(walk.storedCount),
                              " (2500 au plus)."));
      return;
    case ChainFault::kCutShort:
      // Three ways to be cut short: the prefix was read and gives the size, only 1 or 2 bytes of
      // the prefix are there, or the file ends exactly between two blocks. The last has nothing to
      // say of the block itself: with 2 announced and 1 there, faultIndex is 2 and only the
      // sentence "1 sur 2" follows.
      if (walk.faultBlock.size > 0) {
        problems->push_back(Cat(name, " : tronqué, "_cp437, Num(walk.faultBlock.size), " octets annoncés, "_cp437,
                                Num(walk.present), " présents."_cp437));
      } else if (walk.present > 0) {
        problems->push_back(Cat(name, " : tronqué, "_cp437, Num(walk.present), " octet(s) seulement."));
      }
      problems->push_back(Cat("Le fichier se termine après "_cp437, Num(walk.faultIndex - 1),
                              " bloc(s) entier(s) sur ", Num(walk.storedCount), " annoncés."_cp437));
      return;
    case ChainFault::kBlockTooLarge:
      problems->push_back(Cat(name, " : ", Num(walk.faultBlock.size),
                              " octets, plus qu'un bloc ne peut en compter (65535 au plus)."));
      return;
    case ChainFault::kUnknownState:
      problems->push_back(Cat(name, " : état "_cp437, Num(walk.faultBlock.state),
                              " inconnu ; la suite de la chaîne ne peut être suivie."_cp437));
      return;
    case ChainFault::kRecordTooLong:
      problems->push_back(Cat(name, " : fiche trop longue, ", Num(walk.faultBlock.size - kBlockPrefixSize),
                              " octets de données (739 au plus)."_cp437));
      return;
    case ChainFault::kUnreadable:
      problems->push_back(Cat(name, " : fiche illisible."));
      return;
  }
}

// What opening mends or leaves out, which is no damage.
void DescribeTidying(const ChainWalk& walk, const CatalogCheck& check, std::vector<std::string>* notes) {
  // The size of the free block as merged so far. Each kept block restarts it, and a merged block
  // always has a kept one before it: free blocks of 100, 200 and 50 bytes give notes of 300 and
  // then 350.
  uint32_t together = 0;
  for (size_t i = 0; i < check.blocks.size(); ++i) {
    const CheckedBlock& b = check.blocks[i];
    if (b.use == BlockUse::kKept) together = b.size;
    if (b.use != BlockUse::kMerged) continue;
    together += b.size;
    notes->push_back(Cat(BlockName(i + 1, b.offset), " : bloc libre après un bloc libre, réunis à l'ouverture ("_cp437,
                         Num(together), " octets ensemble)."));
  }
  // At most one of the two notes below appears: the walk takes back everything after the counted
  // chain or nothing of it.
  if (walk.takenBack > 0) {
    notes->push_back(Cat(Num(walk.takenBack), " bloc(s) entier(s) après les "_cp437, Num(walk.storedCount),
                         " annoncés, repris à l'ouverture."_cp437));
  }
  if (walk.ignoredBytes > 0) {
    notes->push_back(Cat(Num(walk.ignoredBytes), " octet(s) après la chaîne, à partir de l'offset "_cp437,
                         Num(walk.chainEnd), " : pas des blocs entiers, laissés de côté à l'ouverture."_cp437));
  }
}

}  // namespace

DosStatus CheckCatalogFile(DosFiles& dos, FileHandle file, CatalogCheck* check) {
  *check = CatalogCheck{};
  DosStatus status = dos.FileSize(file, &check->fileSize);
  if (status != dos::kOk) return status;
  PlainSource source(dos, file);
  std::string start(kFirstBlockOffset, '\0');
  // A file shorter than the header is read only as far as it goes; the lines are then cut from
  // those bytes, without the zero padding, and the stored count stays 0.
  const uint32_t startSize = check->fileSize < kFirstBlockOffset ? check->fileSize : kFirstBlockOffset;
  if (source.ReadAt(0, start.data(), startSize) != dos::kOk) return source.failed();
  check->headerLines = HeaderLines(std::string_view(start).substr(0, startSize));
  if (startSize == kFirstBlockOffset) check->storedCount = ReadLe16(start.data() + kBlockCountOffset);

  BlockList list(&check->blocks);
  const ChainWalk walk = WalkCatalogChain(source, check->fileSize, list);
  // This has to come before the verdict is used: the walk gives ErrRead both for a cut file and
  // for a failed read, and only the source can tell them apart. On this return the verdict still
  // has its initial StoreOk, so Sound() means something only when the status is kOk.
  if (source.failed() != dos::kOk) return source.failed();
  check->verdict = walk.status;
  DescribeFault(walk, &check->problems);
  DescribeTidying(walk, *check, &check->notes);
  return dos::kOk;
}

}  // namespace varnelle
