// A search of every text field of the generated catalogue, in process, on
// the file through the store, against the least the machine must do: one
// memmem pass over the file's bytes already in memory. Side by side in one
// run, their ratio as a counter.
#include <benchmark/benchmark.h>

#include <string.h>

#include <chrono>
#include <string>

#include "bench/opened_catalogue.h"
#include "bench/side_by_side.h"
#include "bench/timed_run.h"
#include "search/record_searches.h"
#include "search/selection.h"
#include "support/recording_store_ui.h"

namespace varnelle {
namespace {

// How many times the needle occurs in the bytes.
size_t MemmemCount(const std::string& bytes, const std::string& needle) {
  size_t count = 0;
  const char* at = bytes.data();
  const char* end = bytes.data() + bytes.size();
  while (const void* found = memmem(at, static_cast<size_t>(end - at), needle.data(), needle.size())) {
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

void BM_SearchEveryFieldAgainstMemmem(benchmark::State& state) {
  OpenedCatalogue opened;
  if (!opened.Open(state)) return;
  HostStore& host = *opened.host;
  SearchTerms terms;
  terms.SetText("disquette");
  RecordingStoreUi ui;
  Selection selection;
  SideBySide totals;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    SearchAllFields(host.store(), terms, ui, &selection);
    const double search = Seconds(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(MemmemCount(opened.image, terms.terms[0]));
    totals.Add(state, search, Seconds(start));
  }
  state.counters["found"] = selection.count;
  totals.Report(state, "memmem_us", "search_per_memmem");
}
BENCHMARK(BM_SearchEveryFieldAgainstMemmem)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
