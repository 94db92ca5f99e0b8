#include "cli/read_commands.h"

#include "catalog/record.h"
#include "cli/record_printout.h"
#include "text/strings.h"

namespace varnelle {

int ListCommand(CatalogSession& session) {
  if (!session.Open(OpenMode::kRead)) return kExitFailed;
  const bool read = session.EachRecord(
      [&](int slot, const CatalogRecord& record) { PrintRecordLine(session.io(), slot, record); });
  return read ? kExitOk : kExitFailed;
}

int ShowCommand(CatalogSession& session, const CommandLine& line) {
  int slot = 0;
  if (int code = session.OpenAtRecord(line.positional[1], OpenMode::kRead, &slot)) return code;
  CatalogRecord record;
  if (!session.LoadRecord(slot, &record)) return kExitFailed;
  PrintRecord(session.io(), record);
  return kExitOk;
}

}  // namespace varnelle
