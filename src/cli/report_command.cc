#include "cli/report_command.h"

#include <memory>
#include <string>

#include "cli/text_output.h"
#include "cli/usage.h"
#include "platform/printer.h"
#include "report/report_choices.h"
#include "report/report_layouts.h"
#include "report/report_output.h"
#include "report/report_pages.h"
#include "search/selection.h"
#include "search/sort_selection.h"
#include "text/cp437.h"

namespace varnelle {

namespace {

// A printer that keeps what it is sent: the report leaves the writer as
// printer text (UTF-8 with its control bytes), which maps back to code page
// 437 byte for byte.
class KeptJob final : public PrinterJob {
 public:
  explicit KeptJob(std::string* text) : text_(*text) {}
  bool Write(std::string_view utf8) override {
    text_ += utf8;
    return true;
  }
  bool Finish() override { return true; }

 private:
  std::string& text_;
};

class KeepingPrinter final : public PrinterFactory {
 public:
  std::unique_ptr<PrinterJob> Start() override { return std::make_unique<KeptJob>(&text); }
  std::string text;
};

class SessionRecords final : public ReportRecords {
 public:
  SessionRecords(CatalogSession& session, const Selection& selection) : session_(session), selection_(selection) {}
  bool Load(int position, CatalogRecord* record) override {
    const int slot = FindSlotOfSummary(session_.catalog(), selection_.Entry(position));
    return slot != 0 && session_.LoadRecord(slot, record);
  }
  bool Step(int) override { return false; }

 private:
  CatalogSession& session_;
  const Selection& selection_;
};

// The choices of the line: kExitOk, or the usage error.
int TakeChoices(const CommandLine& line, const CliOutput& io, uint8_t* kind, SortOrder* order) {
  const std::string* k = line.Option("kind");
  if (!k || (*k != "sommaire" && *k != "complet")) return Usage(io, "report demande --kind sommaire ou complet.");
  *kind = *k == "complet" ? ReportFull : ReportSummary;
  const std::string* o = line.Option("order");
  if (!o || *o == "title") *order = ByTitle;
  else if (*o == "reference") *order = ByReference;
  else if (*o == "category") *order = ByCategory;
  else return Usage(io, "--order vaut title, reference ou category.");
  return kExitOk;
}

}  // namespace

int ReportCommand(CatalogSession& session, const CommandLine& line) {
  uint8_t kind = ReportSummary;
  SortOrder order = ByTitle;
  if (int code = TakeChoices(line, session.io(), &kind, &order)) return code;
  if (!session.Open(OpenMode::kRead)) return kExitFailed;
  auto selection = std::make_unique<Selection>();
  SelectAll(session.catalog(), selection.get());
  SortSelection(selection.get(), order, session.messages());

  // The printer keeps all it is sent: only a record that cannot be read
  // stops the report, and its read error is told already.
  KeepingPrinter printer;
  ReportOutput out;
  out.OpenPrinter(printer);
  SessionRecords records(session, *selection);
  const PagesOutcome outcome = WriteReportPages(ReportHeader(session.catalog().entry, KindAll, SearchTerms{}),
                                                selection->count, kind, records, out);
  out.Close();
  if (outcome != PagesOutcome::kComplete) return kExitFailed;
  if (line.Option("utf8")) return WriteResult(line, session, printer.text);
  // Printer text is code page 437 byte for byte, so all of it maps back.
  std::string cp437;
  Utf8ToCp437(printer.text, &cp437);
  return WriteResult(line, session, cp437);
}

}  // namespace varnelle
