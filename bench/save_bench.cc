// SaveRecord on a real file, an append and a split of a free block, against
// a plain loop of as many write()s and fsync()s as the save makes, with the
// header's count written as the save writes it: what a save costs beyond
// the syncs it needs. Side by side in one run, the ratio
// as a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "bench/bench_catalogue.h"
#include "catalog/catalog.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// syncs rounds of a write of `bytes` at the given offset and an fsync, then
// the two bytes of a raised block count in the header, unsynced, as a save
// leaves them: the next round's sync carries that page too, as the next
// save's does.
double RawSyncs(int fd, int syncs, size_t bytes, off_t at) {
  std::string data(bytes, 'x');
  Clock::time_point start = Clock::now();
  for (int i = 0; i < syncs; ++i) {
    if (pwrite(fd, data.data(), data.size(), at) < 0 || fsync(fd) != 0) return -1;
  }
  if (pwrite(fd, data.data(), 2, kBlockCountOffset) < 0) return -1;
  return Seconds(start);
}

// The saves timed beside as many raw rounds as each one synced.
class SaveRun {
 public:
  explicit SaveRun(const BenchDirectory& dir)
      : fd_(open((dir.path() + "/RAW.DAT").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {}
  ~SaveRun() {
    if (fd_ >= 0) close(fd_);
  }
  bool ready() const { return fd_ >= 0; }

  // One timed save; the raw rounds write where an append or a split writes.
  bool Save(benchmark::State& state, HostStore& host, off_t rawAt, int* slot) {
    host.ResetSyncs();
    Clock::time_point start = Clock::now();
    if (host.store().SaveRecord(record_, slot) != StoreOk) return false;
    const double save = Seconds(start);
    const int syncs = host.syncs();
    save_ += save;
    raw_ += RawSyncs(fd_, syncs, kBlockBytes, rawAt);
    syncs_ += syncs;
    state.SetIterationTime(save);
    return true;
  }

  void Report(benchmark::State& state) const {
    state.counters["syncs_per_save"] = benchmark::Counter(static_cast<double>(syncs_), benchmark::Counter::kAvgIterations);
    state.counters["raw_us"] = benchmark::Counter(raw_ * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["save_per_raw_syncs"] = raw_ > 0 ? save_ / raw_ : 0;
  }

  static constexpr size_t kBlockBytes = 243;

 private:
  int fd_;
  const CatalogRecord record_ = SampleRecord(1, kBlockBytes - kBlockPrefixSize);
  double save_ = 0, raw_ = 0;
  int64_t syncs_ = 0;
};

void BM_SaveAppendAgainstRawSyncs(benchmark::State& state) {
  BenchDirectory dir;
  HostStore host(dir.path(), "SAVES", ".KAT");
  SaveRun run(dir);
  if (dir.path().empty() || !run.ready() || host.store().CreateCatalogFile() != StoreOk) {
    state.SkipWithError("cannot make the files");
    return;
  }
  off_t end = 0;
  for (auto _ : state) {
    // A full table starts a new file; creating never replaces one, so the
    // full one goes first.
    if (host.catalog().blockCount >= kMaxBlocks - 1) {
      host.store().CloseCatalog();
      if (unlink((dir.path() + "/SAVES.KAT").c_str()) != 0 || host.store().CreateCatalogFile() != StoreOk) {
        state.SkipWithError("cannot make a new catalogue once the table is full");
        break;
      }
      end = 0;
    }
    if (!run.Save(state, host, end, nullptr)) {
      state.SkipWithError("the save failed");
      break;
    }
    end += SaveRun::kBlockBytes;
  }
  run.Report(state);
}
BENCHMARK(BM_SaveAppendAgainstRawSyncs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveSplitAgainstRawSyncs(benchmark::State& state) {
  BenchDirectory dir;
  // Records around one large free block; each save splits it and the
  // deletion after it (not timed) merges it back.
  dir.Write("SPLIT.KAT", BuildCatalog({{SlotRecord, 200, 1}, {SlotFree, 4000}, {SlotRecord, 200, 2}}));
  HostStore host(dir.path(), "SPLIT", ".KAT");
  SaveRun run(dir);
  if (dir.path().empty() || !run.ready() || host.store().LoadCatalog() != StoreOk) {
    state.SkipWithError("cannot make the files");
    return;
  }
  for (auto _ : state) {
    int slot = 0;
    if (!run.Save(state, host, 203, &slot) || slot != 2 || host.store().DeleteRecord(&slot) != StoreOk) {
      state.SkipWithError("the save did not split the free block, or it could not be deleted");
      break;
    }
  }
  run.Report(state);
}
BENCHMARK(BM_SaveSplitAgainstRawSyncs)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
