#include "cli/read_commands.h"

#include <string>
#include <vector>

#include "catalog/record.h"
#include "cli/record_printout.h"
#include "text/strings.h"

namespace varnelle {

namespace {

// The list's lines, made as opening reads each record: the file is read
// once. They are printed only once the whole catalogue has opened.
class ListLines final : public LoadedRecordSink {
 public:
  void RecordLoaded(int slot, const RecordHead& head) override {
    lines_.Add(slot, head.title, DecodeReference(head.storedReference), head.category);
  }
  void Print(const CliOutput& io) const { lines_.Print(io); }

 private:
  RecordLines lines_;
};

}  // namespace

int ListCommand(CatalogSession& session) {
  ListLines lines;
  // The list names no keyword: the index would be built for nothing.
  if (!session.Open(OpenMode::kRead, &lines, KeywordIndexing::kSkip)) return kExitFailed;
  lines.Print(session.io());
  return kExitOk;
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
