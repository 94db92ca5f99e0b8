/*
 * Collects every record in memory before any output is made, so a read that fails part-way writes
 * nothing; WriteResult then receives the whole JSON or CSV text at once.
 */
#include "cli/export_command.h"

#include <string>
#include <vector>

#include "cli/record_export.h"
#include "cli/text_output.h"

namespace varnelle {

int ExportCommand(CatalogSession& session, const CommandLine& line) {
  if (!session.Open(OpenMode::kRead)) return kExitFailed;
  std::vector<CatalogRecord> records;
  if (!session.EachRecord([&](int, const CatalogRecord& record) { records.push_back(record); })) return kExitFailed;
  const bool json = *line.Option("format") == "json";
  return WriteResult(line, session, json ? RecordsJson(records) : RecordsCsv(records));
}

}  // namespace varnelle
