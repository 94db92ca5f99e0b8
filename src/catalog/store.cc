// The store's shared plumbing: transfers, summaries and its two messages.
#include "catalog/store.h"

#include "catalog/disk_retry.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

namespace {
// Heap room a summary is accounted with. A figure of its own, not the
// host's layout of the struct: where the low-memory refusals fall must not
// move when that layout does.
constexpr size_t kSummaryBytes = 80;
// Largest free heap block needed before a record is entered.
constexpr int64_t kRecordEntryMargin = 3197;
}  // namespace

CatalogStore::~CatalogStore() { ReleaseAllSummaries(); }

char CatalogStore::Drive() const {
  const std::string& dir = catalog_.entry.directory;
  if (dir.empty()) return '?';
  return static_cast<char>(UpCase(static_cast<uint8_t>(dir[0])));
}

DosStatus CatalogStore::Read(void* buffer, uint32_t count) {
  return ReadWithRetry(dos_, ui_.retry, Drive(), catalog_.file, buffer, count);
}

DosStatus CatalogStore::Write(const void* data, uint32_t count) {
  return WriteWithRetry(dos_, ui_.retry, Drive(), catalog_.file, data, count);
}

RecordSummary* CatalogStore::NewSummary() {
  if (!heap_.Take(kSummaryBytes)) return nullptr;
  return summaries_.Take();
}

void CatalogStore::ReleaseSummary(RecordSlot* slot) {
  if (!slot->summary) return;
  summaries_.Give(slot->summary);
  slot->summary = nullptr;
  heap_.Give(kSummaryBytes);
}

void CatalogStore::ReleaseAllSummaries() {
  for (RecordSlot& slot : catalog_.slots) ReleaseSummary(&slot);
}

void CatalogStore::ClearSlots() {
  // The pool's chunks go whole: giving each summary back first would only
  // fill the free list that ReleaseAll empties.
  size_t held = 0;
  for (const RecordSlot& slot : catalog_.slots) held += slot.summary != nullptr;
  heap_.Give(held * kSummaryBytes);
  summaries_.ReleaseAll();
  catalog_.slots.fill(RecordSlot{});
  catalog_.blockCount = 0;
  catalog_.recordCount = 0;
}

void CatalogStore::ShowStoreError(StoreStatus status) {
  switch (status) {
    case ErrNoMemory:
      ui_.messages.ShowMessage("Pas assez de mémoire vive disponible pour"_cp437,
                               "créer une nouvelle fiche."_cp437);
      break;
    case ErrTableFull:
      ui_.messages.ShowMessage("Vous avez atteint la limite du nombre de fiches disponibles dans"_cp437,
                               "ce catalogue (bravo !). Veuillez créer un nouveau catalogue."_cp437);
      break;
    case ErrDiskFull:
      ui_.messages.ShowMessage("Pas assez d'espace disque pour créer une nouvelle fiche."_cp437, "");
      break;
    default:
      ui_.messages.ShowMessage("Une erreur s'esst produite pendant l'écriture. La fiche"_cp437,
                               "n'a pu être mise à jour sur le disque."_cp437);
      break;
  }
}

bool CatalogStore::EnoughMemoryForRecord() {
  if (heap_.LargestFreeBlock() > kRecordEntryMargin) return true;
  ui_.messages.ShowMessage("Pas assez de mémoire vive disponible pour"_cp437,
                           "créer une nouvelle fiche.                "_cp437);
  return false;
}

}  // namespace varnelle
