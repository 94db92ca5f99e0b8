/*
 * Carries out the command line's add and delete. Each command opens the catalogue for writing
 * through the session, changes the store, then gives the index the keywords before and after the
 * change. A store failure is shown and ends the command before the index is touched.
 */
#include "cli/write_commands.h"

#include <string>

#include "catalog/record.h"
#include "cli/record_options.h"
#include "text/strings.h"

namespace varnelle {

int AddCommand(CatalogSession& session, const CommandLine& line) {
  CatalogRecord record;
  if (int code = RecordFromOptions(line, session.io(), &record)) return code;
  if (!session.Open(OpenMode::kReadWrite)) return kExitFailed;
  CatalogStore& store = session.store();
  int slot = 0;
  if (StoreStatus saved = store.SaveRecord(record, &slot); saved != StoreOk) {
    store.ShowStoreError(saved);
    return kExitFailed;
  }
  session.index().UpdateKeywordIndex("", record.keywords);
  session.io().Out(IntToStr(slot));
  return kExitOk;
}

int DeleteCommand(CatalogSession& session, const CommandLine& line) {
  int slot = 0;
  if (int code = session.OpenAtRecord(line.positional[1], OpenMode::kReadWrite, &slot)) return code;
  const RecordSlot& stored = session.catalog().Slot(slot);
  // Copied before the deletion, because the reference into the slot may not describe this record
  // afterwards.
  const std::string keywords = stored.summary ? std::string(stored.summary->keywords) : "";
  if (StoreStatus code = session.store().DeleteRecord(&slot); code != StoreOk) {
    session.store().ShowStoreError(code);
    return kExitFailed;
  }
  session.index().UpdateKeywordIndex(keywords, "");
  return kExitOk;
}

}  // namespace varnelle
