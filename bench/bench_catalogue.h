// A generated catalogue for the benchmarks: 2500 blocks, 2400 records of
// French software descriptions and 100 free blocks, about 600 KB, as a
// user's full catalogue looks. Its 2500 keywords are either drawn from a
// small shared vocabulary or every one of them different.
#ifndef VARNELLE_BENCH_BENCH_CATALOGUE_H_
#define VARNELLE_BENCH_BENCH_CATALOGUE_H_

#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "catalog/keyword_index.h"
#include "catalog/store.h"
#include "platform/fault_injecting_dos_files.h"
#include "platform/heap.h"
#include "platform/host_dos_files.h"

namespace varnelle {

enum class KeywordMix { kShared, kAllDistinct };

// The file's bytes; empty if the store refused to build it.
std::string BenchCatalogueImage(KeywordMix mix);

// A host directory made for one benchmark run, removed with it.
class BenchDirectory {
 public:
  BenchDirectory();
  ~BenchDirectory();
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  const std::string& path() const { return path_; }  // empty if it could not be made
  // Writes bytes to a file of the directory; its host path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// A store on a catalogue file of a host directory, saying nothing: no
// progress box, no retries, no messages. It counts the syncs it asks for.
class HostStore : RetryPrompt, ProgressSink, MessageSink {
 public:
  // The file is name + extension in the directory, as "SHARED" ".KAT".
  HostStore(const std::string& directory, const std::string& name, const std::string& extension);

  CatalogStore& store() { return store_; }
  Catalog& catalog() { return *catalog_; }
  // Syncs since the last ResetSyncs.
  int syncs() const { return counting_.Count(IoKind::kCommit); }
  void ResetSyncs() { counting_.ResetCounts(); }

 private:
  bool AskRetry(std::string_view) override { return false; }
  void Open(uint16_t, std::string_view, std::string_view) override {}
  bool Step(uint16_t) override { return false; }
  void ShowMessage(std::string_view, std::string_view) override {}
  void OpenNotice(std::string_view) override {}
  void CloseNotice() override {}

  HostDosFiles dos_;
  FaultInjectingDosFiles counting_{dos_};  // injects nothing: it counts
  Heap heap_;
  KeywordIndex index_{heap_};
  std::unique_ptr<Catalog> catalog_ = std::make_unique<Catalog>();
  CatalogStore store_;
};

}  // namespace varnelle

#endif  // VARNELLE_BENCH_BENCH_CATALOGUE_H_
