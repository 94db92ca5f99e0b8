// "vkat search -c" in every text field of the generated catalogue, the whole
// process, against the tools a user might pick instead on the same records:
// sqlite3 with LIKE over the same fields of a database made from vkat's CSV
// export, and grep -c over that CSV. Side by side in one run, the ratios as
// counters.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_catalogue.h"
#include "bench/timed_run.h"

namespace varnelle {
namespace {

constexpr const char* kTerm = "disquette";

std::string LikeQuery() {
  std::string where;
  for (const char* column : {"title", "authors", "reference", "publisher", "keywords", "dos", "memory",
                             "hardware", "description1", "description2", "description3", "description4"}) {
    if (!where.empty()) where += " OR ";
    where += std::string(column) + " LIKE '%" + kTerm + "%'";
  }
  return "SELECT count(*) FROM records WHERE " + where + ";";
}

void BM_VkatSearchAgainstSqliteAndGrep(benchmark::State& state) {
  BenchDirectory dir;
  std::string image = BenchCatalogueImage(KeywordMix::kShared);
  if (dir.path().empty() || image.empty()) {
    state.SkipWithError("no catalogue to search");
    return;
  }
  const std::string path = dir.Write("SHARED.KAT", image);
  const std::string vkat = std::string(VARNELLE_BINARY_DIR) + "/vkat";
  const std::string csv = dir.path() + "/shared.csv";
  const std::string db = dir.path() + "/shared.db";
  if (TimedRun({vkat, "export", path, "--format", "csv", "-o", csv}) < 0 ||
      TimedRun({"sqlite3", db, ".import --csv " + csv + " records"}) < 0) {
    state.SkipWithError("no CSV or database (is sqlite3 installed?)");
    return;
  }
  const std::string query = LikeQuery();
  double searching = 0, querying = 0, grepping = 0;
  for (auto _ : state) {
    const double search = TimedRun({vkat, "search", path, kTerm, "--in", "all", "-c"});
    const double sql = TimedRun({"sqlite3", db, query});
    const double grep = TimedRun({"grep", "-c", "-i", kTerm, csv});
    if (search < 0 || sql < 0 || grep < 0) {
      state.SkipWithError("vkat search, sqlite3 or grep failed");
      break;
    }
    searching += search;
    querying += sql;
    grepping += grep;
    state.SetIterationTime(search);
  }
  state.counters["sqlite3_us"] = benchmark::Counter(querying * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["grep_us"] = benchmark::Counter(grepping * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["search_per_sqlite3"] = querying > 0 ? searching / querying : 0;
  state.counters["search_per_grep"] = grepping > 0 ? searching / grepping : 0;
}
BENCHMARK(BM_VkatSearchAgainstSqliteAndGrep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
