// Sorting the generated catalogue's records by title against one pass over
// their summaries that reads every title: side by side in one run, the
// ratio as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/opened_catalogue.h"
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
  double sorting = 0, passing = 0;
  for (auto _ : state) {
    SelectAll(host.catalog(), &selection);  // the order the file has, outside the time
    auto start = std::chrono::steady_clock::now();
    SortSelection(&selection, ByTitle, ui);
    const double sort = Seconds(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(TitleBytes(selection));
    const double pass = Seconds(start);
    sorting += sort;
    passing += pass;
    state.SetIterationTime(sort);
  }
  state.counters["records"] = selection.count;
  state.counters["pass_us"] = benchmark::Counter(passing * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["sort_per_pass"] = passing > 0 ? sorting / passing : 0;
}
BENCHMARK(BM_SortByTitleAgainstOnePass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
