// Sorting the generated catalogue's records by title against one pass over
// their summaries that reads every title: side by side in one run, the
// ratio as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/opened_catalogue.h"
#include "bench/side_by_side.h"
#include "bench/timed_run.h"
#include "search/selection.h"
#include "search/sort_selection.h"
#include "support/recording_store_ui.h"

namespace varnelle {
namespace {

// What a pass must at least do: read each title once.
size_t TitleBytes(const Selection& selection) {
  size_t sum = 0;
  for (int i = 1; i <= selection.count; ++i) {
    for (char c : selection.Entry(i)->title) sum += static_cast<uint8_t>(c);
  }
  return sum;
}

void BM_SortByTitleAgainstOnePass(benchmark::State& state) {
  OpenedCatalogue opened;
  if (!opened.Open(state)) return;
  HostStore& host = *opened.host;
  RecordingStoreUi ui;
  Selection selection;
  SideBySide totals;
  for (auto _ : state) {
    SelectAll(host.catalog(), &selection);  // the order the file has, outside the time
    auto start = std::chrono::steady_clock::now();
    SortSelection(&selection, ByTitle, ui);
    const double sort = Seconds(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(TitleBytes(selection));
    totals.Add(state, sort, Seconds(start));
  }
  state.counters["records"] = selection.count;
  totals.Report(state, "pass_us", "sort_per_pass");
}
BENCHMARK(BM_SortByTitleAgainstOnePass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
