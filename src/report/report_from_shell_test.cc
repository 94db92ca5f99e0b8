// vkat report writes the report the program writes: the same bytes for the
// same catalogue, layout and order of every record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/printer.h"
#include "report/run_report.h"
#include "search/selection.h"
#include "search/sort_selection.h"
#include "support/host_context_rig.h"

namespace varnelle {
namespace {

const std::string kVkat = std::string(VARNELLE_BINARY_DIR) + "/vkat";

int Vkat(const std::string& arguments) { return std::system((kVkat + " " + arguments + " >/dev/null").c_str()); }

TEST(ReportFromShell, VkatWritesTheProgramsReportByteForByte) {
  HostContextRig rig;
  const std::string catalogue = rig.scratch.Path("DEMO.KAT");
  // The demonstration records: every group, both reference forms, pages
  // of both layouts, and a last page left part empty.
  ASSERT_EQ(0, Vkat("create '" + catalogue + "' --description 'Pour le rapport'"));
  ASSERT_EQ(0, Vkat("import '" + catalogue + "' --format csv '" + VARNELLE_SOURCE_DIR + "/demo/demo.csv'"));
  rig.catalog.entry = CatalogEntry{rig.DosRoot() + "\\", "DEMO", ".KAT", ""};
  ASSERT_EQ(StoreOk, rig.store.LoadCatalog(OpenMode::kReadWrite));

  struct Case {
    uint8_t kind;
    const char* kindName;
    SortOrder order;
    const char* orderName;
  };
  const Case cases[] = {
      {ReportSummary, "sommaire", ByTitle, "title"},
      {ReportFull, "complet", ByTitle, "title"},
      {ReportFull, "complet", ByReference, "reference"},
      {ReportSummary, "sommaire", ByCategory, "category"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kindName) + " " + c.orderName);
    auto selection = std::make_unique<Selection>();
    SelectAll(rig.catalog, selection.get());
    SortSelection(selection.get(), c.order, rig.ctx.storeUi.messages);
    ReportChoices choices;
    choices.reportKind = c.kind;
    choices.outputKind = OutputFile;
    choices.reportFileName = rig.DosRoot() + "\\PROGRAM.TXT";
    rig.ctx.dos.Delete(choices.reportFileName);  // the last case's: a report is never written over a file
    ASSERT_TRUE(RunReport(rig.ctx, *selection, SearchTerms{}, &choices));
    const std::string program = rig.scratch.Get("PROGRAM.TXT");
    ASSERT_GT(program.size(), 1000u);

    const std::string common = "report '" + catalogue + "' --kind " + c.kindName + " --order " + c.orderName;
    ASSERT_EQ(0, Vkat(common + " -o '" + rig.scratch.Path("shell.txt") + "'"));
    EXPECT_TRUE(program == rig.scratch.Get("shell.txt")) << "vkat's report differs from the program's";
    ASSERT_EQ(0, Vkat(common + " --utf8 -o '" + rig.scratch.Path("shell-utf8.txt") + "'"));
    EXPECT_TRUE(PrinterTextToUtf8(program) == rig.scratch.Get("shell-utf8.txt")) << "the UTF-8 form differs";
  }
}

}  // namespace
}  // namespace varnelle
