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
    lines_.push_back({slot, std::string(head.title), DecodeReference(head.storedReference), head.category});
  }
  void Print(const CliOutput& io) const {
    for (const Line& line : lines_) PrintRecordLine(io, line.slot, line.title, line.reference, line.category);
  }

 private:
  struct Line {
    int slot;
    std::string title;
    std::string reference;
    uint16_t category;
  };
  std::vector<Line> lines_;
};

}  // namespace

int ListCommand(CatalogSession& session) {
  ListLines lines;
  if (!session.Open(OpenMode::kRead, &lines)) return kExitFailed;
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
