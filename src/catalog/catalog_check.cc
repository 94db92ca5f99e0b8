#include "catalog/catalog_check.h"

#include <span>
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

// Joins the pieces of a message.
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

std::string BlockName(size_t index, const CheckedBlock& b) {
  return Cat("Bloc ", Num(index), " (offset ", Num(b.offset), ")");
}

DosStatus ReadAt(DosFiles& dos, FileHandle file, uint32_t offset, void* buffer, uint32_t count) {
  uint32_t done = 0;
  DosStatus status = dos.Seek(file, offset);
  if (status == dos::kOk) status = dos.Read(file, buffer, count, &done);
  return status;
}

}  // namespace

DosStatus CheckCatalogFile(DosFiles& dos, FileHandle file, CatalogCheck* check) {
  *check = CatalogCheck{};
  std::vector<std::string>& problems = check->problems;
  DosStatus status = dos.FileSize(file, &check->fileSize);
  if (status != dos::kOk) return status;
  const uint32_t size = check->fileSize;

  std::string start(kFirstBlockOffset, '\0');
  const uint32_t startSize = size < kFirstBlockOffset ? size : kFirstBlockOffset;
  status = ReadAt(dos, file, 0, start.data(), startSize);
  if (status != dos::kOk) return status;
  check->headerLines = HeaderLines(std::string_view(start).substr(0, startSize));
  if (size < kFirstBlockOffset) {
    problems.push_back(Cat("Fichier trop court pour un catalogue : ", Num(size), " octets au lieu de 120 au moins."));
    return dos::kOk;
  }
  check->storedCount = ReadLe16(start.data() + kBlockCountOffset);
  if (!IsCatalogHeader(std::string_view(start).substr(0, startSize))) {
    problems.push_back(Cat("En-tête non reconnu : ce n'est pas un catalogue."_cp437));
  }
  if (check->storedCount > kMaxBlocks) {
    problems.push_back(Cat("Nombre de blocs enregistré trop grand : "_cp437, Num(check->storedCount), " (2500 au plus)."));
  }

  uint32_t pos = kFirstBlockOffset;
  bool lastIncomplete = false;
  std::string data;
  while (pos < size) {
    // No catalogue holds more blocks than the table; a hostile file of tiny
    // blocks is not followed further.
    if (check->blocks.size() == kMaxBlocks) {
      problems.push_back(Cat("Plus de 2500 blocs : la vérification s'arrête à l'offset "_cp437, Num(pos), "."));
      return dos::kOk;
    }
    CheckedBlock block;
    block.offset = pos;
    const size_t index = check->blocks.size() + 1;
    const std::string_view where = index <= check->storedCount ? "" : " après la chaîne"_cp437;
    if (size - pos < kBlockPrefixSize) {
      problems.push_back(Cat("Bloc ", Num(index), " (offset ", Num(pos), ")", where, " : tronqué, "_cp437, Num(size - pos),
                             " octet(s) seulement."));
      break;
    }
    uint8_t prefix[kBlockPrefixSize];
    status = ReadAt(dos, file, pos, prefix, kBlockPrefixSize);
    if (status != dos::kOk) return status;
    const uint32_t dataLength = ReadLe16(prefix);
    block.size = dataLength + kBlockPrefixSize;
    block.state = prefix[2];
    check->blocks.push_back(block);
    const std::string name = Cat(BlockName(index, block), where);

    if (block.state != SlotRecord && block.state != SlotFree) {
      // Without a known state the block's length means nothing: the chain ends here.
      problems.push_back(Cat(name, " : état "_cp437, Num(block.state),
                             " inconnu ; la suite de la chaîne ne peut être suivie."_cp437));
      return dos::kOk;
    }
    if (block.size > size - pos) {
      problems.push_back(Cat(name, " : tronqué, "_cp437, Num(block.size), " octets annoncés, "_cp437, Num(size - pos),
                             " présents."_cp437));
      lastIncomplete = true;
      break;
    }
    if (block.state == SlotRecord) {
      if (dataLength > kMaxRecordData) {
        problems.push_back(Cat(name, " : fiche trop longue, ", Num(dataLength), " octets de données (739 au plus)."_cp437));
      } else {
        data.resize(dataLength);
        status = ReadAt(dos, file, pos + kBlockPrefixSize, data.data(), dataLength);
        if (status != dos::kOk) return status;
        CatalogRecord record;
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        if (!DecodeRecord(bytes, &record)) problems.push_back(Cat(name, " : fiche illisible."));
      }
    } else if (check->blocks.size() > 1) {
      const CheckedBlock& before = check->blocks[check->blocks.size() - 2];
      if (before.state == SlotFree && before.size + block.size < kFreeMergeLimit) {
        problems.push_back(Cat(name, " : bloc libre après un bloc libre, "_cp437, Num(before.size + block.size),
                               " octets ensemble (moins de 32768)."));
      }
    }
    pos += block.size;
  }

  const size_t whole = check->blocks.size() - (lastIncomplete ? 1 : 0);
  if (whole < check->storedCount) {
    problems.push_back(Cat("Le fichier se termine après "_cp437, Num(whole), " bloc(s) entier(s) sur ",
                           Num(check->storedCount), " annoncés."_cp437));
  } else if (whole > check->storedCount) {
    problems.push_back(Cat(Num(whole - check->storedCount), " bloc(s) après les "_cp437, Num(check->storedCount),
                           " annoncés, à partir de l'offset "_cp437, Num(check->blocks[check->storedCount].offset), "."));
  }
  return dos::kOk;
}

}  // namespace varnelle
