#include "cli/read_commands.h"

#include "catalog/record.h"
#include "cli/record_printout.h"
#include "text/strings.h"

namespace varnelle {

int ListCommand(CatalogSession& session) {
  if (!session.Open()) return kExitFailed;
  const Catalog& catalog = session.catalog();
  for (int slot = 1; slot <= catalog.blockCount; ++slot) {
    if (catalog.Slot(slot).state != SlotRecord) continue;
    CatalogRecord record;
    if (session.store().LoadRecord(slot, &record) != StoreOk) {
      session.ReadError();
      return kExitFailed;
    }
    session.io().OutColumns({IntToStr(slot), record.title, record.reference, CategoryText(record.category)});
  }
  return kExitOk;
}

int ShowCommand(CatalogSession& session, const CommandLine& line) {
  int slot = 0;
  if (int code = session.OpenAtRecord(line.positional[1], &slot)) return code;
  CatalogRecord record;
  if (session.store().LoadRecord(slot, &record) != StoreOk) {
    session.ReadError();
    return kExitFailed;
  }
  PrintRecord(session.io(), record);
  return kExitOk;
}

}  // namespace varnelle
