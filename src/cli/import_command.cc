/*
 * Works in two passes: all rows are read and turned into records first, and the catalogue is
 * opened for writing only when none of them has a problem. Both readers give the same kind of row,
 * so nothing after them depends on the format.
 */
#include "cli/import_command.h"

#include <string>
#include <vector>

#include "cli/import_rows.h"
#include "cli/json_import.h"
#include "cli/text_output.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

namespace {

// French takes the singular for 0 as for 1: "0 fiche ajoutée.", but "2 fiches ajoutées.".
std::string Added(size_t n) {
  const std::string count = IntToStr(static_cast<int32_t>(n));
  return n > 1 ? Cat(count, " fiches ajoutées."_cp437) : Cat(count, " fiche ajoutée."_cp437);
}

}  // namespace

int ImportCommand(CatalogSession& session, const CommandLine& line) {
  const CliOutput& io = session.io();
  const std::string& input = line.positional[1];
  std::string text;
  if (!ReadInput(input, io, &text)) return kExitFailed;
  const std::vector<ImportRow> rows = *line.Option("format") == "json" ? JsonImportRows(text) : CsvImportRows(text);

  std::vector<CatalogRecord> records;
  bool refused = false;
  for (const ImportRow& row : rows) {
    CatalogRecord record;
    for (const std::string& problem : RowRecord(row, &record)) {
      io.ErrRaw(input + ":" + std::to_string(row.line) + ": " + ForTerminal(problem) + "\n");
      refused = true;
    }
    records.push_back(std::move(record));
  }
  if (refused) {
    io.Err("Aucune fiche n'a été ajoutée."_cp437);
    return kExitFailed;
  }

  if (!session.Open(OpenMode::kReadWrite)) return kExitFailed;
  CatalogStore& store = session.store();
  // Each save adds at most one block (an append, or a free block split), so
  // this many always fit and an import never stops half-way at the limit.
  if (session.catalog().blockCount + records.size() > static_cast<size_t>(kMaxBlocks)) {
    io.Err(Cat("Le catalogue ne peut recevoir ", IntToStr(static_cast<int32_t>(records.size())),
               " fiches de plus (2500 blocs au plus). Aucune fiche n'a été ajoutée."_cp437));
    return kExitFailed;
  }
  size_t added = 0;
  for (const CatalogRecord& record : records) {
    if (const StoreStatus status = store.SaveRecord(record); status != StoreOk) {
      store.ShowStoreError(status);
      // Records saved before the failure are not taken back, so their number is told.
      io.Out(Added(added));
      return kExitFailed;
    }
    // Follows the save, so that the index never receives keywords of a record the store refused.
    session.index().UpdateKeywordIndex("", record.keywords);
    ++added;
  }
  io.Out(Added(added));
  return kExitOk;
}

}  // namespace varnelle
