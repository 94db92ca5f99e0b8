// "vkat list" on the generated catalogue, the whole process, against "cat"
// of the same file: both side by side in one run, their ratio as a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_catalogue.h"

extern char** environ;

namespace varnelle {
namespace {

using Clock = std::chrono::steady_clock;

// Runs a program with its output thrown away; the seconds it took, or a
// negative number when it could not run or failed.
double TimedRun(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Clock::time_point start = Clock::now();
  pid_t pid;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double taken = std::chrono::duration<double>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? taken : -1;
}

void BM_VkatListAgainstCat(benchmark::State& state) {
  BenchDirectory dir;
  std::string image = BenchCatalogueImage(KeywordMix::kShared);
  if (dir.path().empty() || image.empty()) {
    state.SkipWithError("no catalogue to list");
    return;
  }
  std::string path = dir.Write("SHARED.KAT", image);
  const std::string vkat = std::string(VARNELLE_BINARY_DIR) + "/vkat";
  double listing = 0, catting = 0;
  for (auto _ : state) {
    double list = TimedRun({vkat, "list", path});
    double cat = TimedRun({"cat", path});
    if (list < 0 || cat < 0) {
      state.SkipWithError("vkat list or cat failed");
      break;
    }
    listing += list;
    catting += cat;
    state.SetIterationTime(list);
  }
  state.counters["cat_us"] = benchmark::Counter(catting * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["list_per_cat"] = catting > 0 ? listing / catting : 0;
}
BENCHMARK(BM_VkatListAgainstCat)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
