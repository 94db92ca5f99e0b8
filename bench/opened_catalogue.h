// The generated catalogue written to a directory of its own and opened by
// a store, for the benchmarks that work on an open catalogue.
#ifndef VARNELLE_BENCH_OPENED_CATALOGUE_H_
#define VARNELLE_BENCH_OPENED_CATALOGUE_H_

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_catalogue.h"

namespace varnelle {

struct OpenedCatalogue {
  // False, with the benchmark skipped, when it could not be made or opened.
  bool Open(benchmark::State& state) {
    image = BenchCatalogueImage(KeywordMix::kShared);
    if (dir.path().empty() || image.empty()) {
      state.SkipWithError("no catalogue");
      return false;
    }
    dir.Write("SHARED.KAT", image);
    host = std::make_unique<HostStore>(dir.path(), "SHARED", ".KAT");
    if (host->store().LoadCatalog() != StoreOk) {
      state.SkipWithError("the catalogue did not open");
      return false;
    }
    return true;
  }
  ~OpenedCatalogue() {
    if (host) host->store().CloseCatalog();
  }

  BenchDirectory dir;
  std::string image;
  std::unique_ptr<HostStore> host;
};

}  // namespace varnelle

#endif  // VARNELLE_BENCH_OPENED_CATALOGUE_H_
