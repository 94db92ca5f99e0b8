// The bytes a terminal is sent for a main-menu move (Down, all nine items
// round) and for a help page turn, on the program's own library. These are
// counts, not times: the benchmark only reports them beside the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "support/terminal_bytes.h"

namespace varnelle {
namespace {

double Median(std::vector<size_t> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? static_cast<double>(values[n / 2]) : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void Report(benchmark::State& state, const std::vector<KeyCost>& costs, size_t expected) {
  if (costs.size() != expected) {
    state.SkipWithError("the program did not take every key (is QUINTAR.TSL built?)");
    return;
  }
  std::vector<size_t> bytes;
  for (const KeyCost& c : costs) bytes.push_back(c.bytes);
  state.counters["bytes_median"] = Median(bytes);
  state.counters["bytes_min"] = static_cast<double>(*std::min_element(bytes.begin(), bytes.end()));
  state.counters["bytes_max"] = static_cast<double>(*std::max_element(bytes.begin(), bytes.end()));
}

void BM_BytesOfAMainMenuMove(benchmark::State& state) {
  const std::string library = BuiltLibrary(VARNELLE_BINARY_DIR);
  const std::vector<KeyCode> downs(9, keys::Down);
  std::vector<KeyCost> costs;
  for (auto _ : state) costs = CostPerKey(library, {keys::F1}, downs);
  Report(state, costs, downs.size());
}
BENCHMARK(BM_BytesOfAMainMenuMove)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BytesOfAHelpPageTurn(benchmark::State& state) {
  const std::string library = BuiltLibrary(VARNELLE_BINARY_DIR);
  const std::vector<KeyCode> turns = {keys::PgDn, keys::PgDn, keys::PgDn, keys::PgUp, keys::PgUp};
  std::vector<KeyCost> costs;
  for (auto _ : state) costs = CostPerKey(library, {keys::F1, keys::F1}, turns);
  Report(state, costs, turns.size());
}
BENCHMARK(BM_BytesOfAHelpPageTurn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelle
