// Opening a catalogue (the block table, the summaries and the keyword
// index) against what the disk must give anyway, one read() of the whole
// file; and the open of a catalogue whose keywords are all different
// against the same records with shared keywords. Both side by side in one
// run, their ratio as a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "bench/bench_catalogue.h"
#include "bench/side_by_side.h"

namespace varnelle {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// One open of the catalogue, closed again outside the time taken.
double TimedOpen(HostStore& host, benchmark::State& state) {
  Clock::time_point start = Clock::now();
  StoreStatus status = host.store().LoadCatalog();
  double taken = Seconds(start);
  if (status != StoreOk) state.SkipWithError("the catalogue did not open");
  benchmark::DoNotOptimize(host.catalog().recordCount);
  host.store().CloseCatalog();
  return taken;
}

double TimedRead(const std::string& path, std::vector<char>* buffer) {
  Clock::time_point start = Clock::now();
  int fd = open(path.c_str(), O_RDONLY);
  ssize_t n = read(fd, buffer->data(), buffer->size());
  close(fd);
  double taken = Seconds(start);
  benchmark::DoNotOptimize(n);
  return taken;
}

void BM_OpenAgainstOneRead(benchmark::State& state) {
  BenchDirectory dir;
  std::string image = BenchCatalogueImage(KeywordMix::kShared);
  if (dir.path().empty() || image.empty()) {
    state.SkipWithError("no catalogue to open");
    return;
  }
  std::string path = dir.Write("SHARED.KAT", image);
  HostStore host(dir.path(), "SHARED", ".KAT");
  std::vector<char> buffer(image.size() + 1);
  SideBySide totals;
  for (auto _ : state) {
    double open = TimedOpen(host, state);
    totals.Add(state, open, TimedRead(path, &buffer));
  }
  state.counters["file_KB"] = static_cast<double>(image.size()) / 1000;
  totals.Report(state, "read_us", "open_per_read");
}
BENCHMARK(BM_OpenAgainstOneRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OpenDistinctAgainstSharedKeywords(benchmark::State& state) {
  BenchDirectory dir;
  std::string shared = BenchCatalogueImage(KeywordMix::kShared);
  std::string distinct = BenchCatalogueImage(KeywordMix::kAllDistinct);
  if (dir.path().empty() || shared.empty() || distinct.empty()) {
    state.SkipWithError("no catalogue to open");
    return;
  }
  dir.Write("SHARED.KAT", shared);
  dir.Write("DISTINCT.KAT", distinct);
  HostStore sharedHost(dir.path(), "SHARED", ".KAT");
  HostStore distinctHost(dir.path(), "DISTINCT", ".KAT");
  SideBySide totals;
  for (auto _ : state) {
    double d = TimedOpen(distinctHost, state);
    totals.Add(state, d, TimedOpen(sharedHost, state));
  }
  totals.Report(state, "shared_us", "distinct_per_shared");
}
BENCHMARK(BM_OpenDistinctAgainstSharedKeywords)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
