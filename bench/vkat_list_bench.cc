// "vkat list" on the generated catalogue, the whole process, against "cat"
// of the same file: both side by side in one run, their ratio as a counter.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_catalogue.h"
#include "bench/side_by_side.h"
#include "bench/timed_run.h"

namespace varnelle {
namespace {

void BM_VkatListAgainstCat(benchmark::State& state) {
  BenchDirectory dir;
  std::string image = BenchCatalogueImage(KeywordMix::kShared);
  if (dir.path().empty() || image.empty()) {
    state.SkipWithError("no catalogue to list");
    return;
  }
  std::string path = dir.Write("SHARED.KAT", image);
  const std::string vkat = std::string(VARNELLE_BINARY_DIR) + "/vkat";
  SideBySide totals;
  for (auto _ : state) {
    double list = TimedRun({vkat, "list", path});
    double cat = TimedRun({"cat", path});
    if (list < 0 || cat < 0) {
      state.SkipWithError("vkat list or cat failed");
      break;
    }
    totals.Add(state, list, cat);
  }
  totals.Report(state, "cat_us", "list_per_cat");
}
BENCHMARK(BM_VkatListAgainstCat)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
