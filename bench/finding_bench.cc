// Sorting and searching a full catalogue of 2500 records on in-memory
// files. Measurement only.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "search/record_searches.h"
#include "search/sort_selection.h"
#include "search/summary_searches.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

// Loads a catalogue of kMaxBlocks records with sizes from 40 to 738, as the draw gives 0 to 698;
// the fixed seed repeats the same sizes on each run. The file must be set before LoadCatalog reads
// it. If the load fails, ok stays false and each benchmark skips itself.
struct FullRig : StoreRig {
  FullRig() {
    std::vector<BlockSpec> blocks;
    std::mt19937 random(5);
    for (int i = 0; i < kMaxBlocks; ++i) blocks.push_back(BlockSpec{SlotRecord, 40 + random() % 699, i});
    memory.SetFile(kCatalogName, BuildCatalog(blocks));
    ok = store.LoadCatalog() == StoreOk;
    terms.SetText("zz");
  }
  bool ok = false;
  Selection selection;
  SearchTerms terms;
};

void BM_SortAllRecords(benchmark::State& state) {
  FullRig rig;
  // SkipWithError makes the timed loop below run zero times, so no return is needed.
  if (!rig.ok) state.SkipWithError("load failed");
  const SortOrder order = static_cast<SortOrder>(state.range(0));
  for (auto _ : state) {
    // Sorting works in place, so every pass selects all records again; otherwise later passes
    // would sort a sorted list. The time therefore includes SelectAll.
    SelectAll(*rig.catalog, &rig.selection);
    SortSelection(&rig.selection, order, rig.ui);
  }
  state.SetItemsProcessed(state.iterations() * rig.selection.count);
}
BENCHMARK(BM_SortAllRecords)->Arg(ByTitle)->Arg(ByReference)->Arg(ByCategory)->Unit(benchmark::kMicrosecond);

void BM_SearchTitles(benchmark::State& state) {
  FullRig rig;
  if (!rig.ok) state.SkipWithError("load failed");
  for (auto _ : state) SearchTitles(*rig.catalog, rig.terms, rig.ui, &rig.selection);
  // The rate counts records searched, not matches.
  state.SetItemsProcessed(state.iterations() * kMaxBlocks);
}
BENCHMARK(BM_SearchTitles)->Unit(benchmark::kMicrosecond);

void BM_SearchAllFields(benchmark::State& state) {
  FullRig rig;
  if (!rig.ok) state.SkipWithError("load failed");
  for (auto _ : state) SearchAllFields(rig.store, rig.terms, rig.ui, &rig.selection);
  state.SetItemsProcessed(state.iterations() * kMaxBlocks);
}
BENCHMARK(BM_SearchAllFields)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelle
