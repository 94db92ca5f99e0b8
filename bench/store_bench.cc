// The catalogue store on in-memory files: opening a full catalogue, and a
// churn of saves and deletions. Measurement only.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

std::string FullCatalogue() {
  std::vector<BlockSpec> blocks;
  std::mt19937 random(7);
  for (int i = 0; i < kMaxBlocks; ++i) {
    blocks.push_back(BlockSpec{SlotRecord, 40 + random() % 699, i});
  }
  return BuildCatalog(blocks);
}

void BM_OpenFullCatalogue(benchmark::State& state) {
  const std::string image = FullCatalogue();
  StoreRig rig;
  for (auto _ : state) {
    rig.memory.SetFile(kCatalogName, image);
    if (rig.store.LoadCatalog() != StoreOk) state.SkipWithError("load failed");
    rig.store.CloseCatalog();
  }
  state.SetItemsProcessed(state.iterations() * kMaxBlocks);
}
BENCHMARK(BM_OpenFullCatalogue)->Unit(benchmark::kMillisecond);

// Deletes a random record and saves a new one, on a catalogue of the
// given number of records.
void BM_SaveDeleteChurn(benchmark::State& state) {
  StoreRig rig;
  if (rig.store.CreateCatalogFile() != StoreOk) state.SkipWithError("create failed");
  std::mt19937 random(11);
  int id = 0;
  for (int i = 0; i < state.range(0); ++i) (void)rig.store.SaveRecord(SampleRecord(id++, 25 + random() % 711));
  for (auto _ : state) {
    int slot = 1 + static_cast<int>(random() % rig.catalog->blockCount);
    while (rig.catalog->Slot(slot).state != SlotRecord) slot = slot % rig.catalog->blockCount + 1;
    (void)rig.store.DeleteRecord(&slot);
    if (rig.store.SaveRecord(SampleRecord(id++, 25 + random() % 711)) != StoreOk) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDeleteChurn)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace varnelle
