// The full report ("Complet") of the generated catalogue's records written
// to a new file, against writing the same bytes to a file with one write():
// side by side in one run, the ratio as a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/bench_catalogue.h"
#include "bench/side_by_side.h"
#include "bench/timed_run.h"
#include "report/report_choices.h"
#include "report/run_report.h"
#include "search/selection.h"
#include "support/host_context_rig.h"

namespace varnelle {
namespace {

double TimedOneWrite(const std::string& path, const std::string& bytes) {
  auto start = std::chrono::steady_clock::now();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ssize_t n = write(fd, bytes.data(), bytes.size());
  close(fd);
  const double taken = Seconds(start);
  return n == static_cast<ssize_t>(bytes.size()) ? taken : -1;
}

void BM_FullReportAgainstOneWrite(benchmark::State& state) {
  HostContextRig rig;
  std::string image = BenchCatalogueImage(KeywordMix::kShared);
  if (image.empty()) {
    state.SkipWithError("no catalogue to report");
    return;
  }
  rig.scratch.Put("SHARED.KAT", image);
  rig.catalog.entry = CatalogEntry{rig.DosRoot() + "\\", "SHARED", ".KAT", ""};
  if (rig.store.LoadCatalog() != StoreOk) {
    state.SkipWithError("the catalogue did not open");
    return;
  }
  Selection selection;
  SelectAll(rig.catalog, &selection);
  SearchTerms terms;
  ReportChoices choices;
  choices.reportKind = ReportFull;
  choices.outputKind = OutputFile;
  choices.reportFileName = rig.DosRoot() + "\\RAPPORT.TXT";
  const std::string reportPath = rig.scratch.Path("RAPPORT.TXT");
  SideBySide totals;
  size_t bytes = 0;
  // The rig's console keeps every screen shown (one a record, for the
  // progress box): room made once, so that its keeping costs a copy only.
  rig.console.presented.reserve(selection.count + 64);
  for (auto _ : state) {
    std::filesystem::remove(reportPath);  // a new file each time, outside the time
    rig.console.presented.clear();
    auto start = std::chrono::steady_clock::now();
    const bool written = RunReport(rig.ctx, selection, terms, &choices);
    const double report = Seconds(start);
    const std::string text = rig.scratch.Get("RAPPORT.TXT");
    const double write = TimedOneWrite(rig.scratch.Path("COPIE.TXT"), text);
    if (!written || text.empty() || write < 0) {
      state.SkipWithError("the report was not written");
      break;
    }
    bytes = text.size();
    totals.Add(state, report, write);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  totals.Report(state, "write_us", "report_per_write");
  rig.store.CloseCatalog();
}
BENCHMARK(BM_FullReportAgainstOneWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelle
