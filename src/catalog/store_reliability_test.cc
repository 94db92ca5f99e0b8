// Every store operation, failed at each of its file calls or cut short by a
// power cut after each of its writes, must leave a catalogue that opens with
// every record it held before, every record whose save succeeded, none
// whose save failed, and no block the store did not write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "catalog/store.h"
#include "support/catalog_fixture.h"

namespace varnelle {
namespace {

using Blocks = std::vector<BlockSpec>;
constexpr uint8_t R = SlotRecord;
constexpr uint8_t F = SlotFree;

enum class Op { kCreate, kOpen, kSave, kDelete, kReplace, kHeader, kTornAppendThenSaves };

struct Scenario {
  const char* name;
  Op op;
  Blocks before;
  size_t recordLength = 0;  // kSave, kReplace: the new record's encoded length
  int slot = 0;             // kDelete, kReplace
  int count = -1;           // the count stored, when it falls short of the blocks
};

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> kScenarios = {
      {"create", Op::kCreate, {}},
      {"open", Op::kOpen, {{R, 40, 1}, {F, 30}, {R, 50, 2}}},
      {"open merging", Op::kOpen, {{R, 40, 1}, {F, 30}, {F, 5000}, {R, 50, 2}, {F, 20}, {F, 25}}},
      // As a deletion cut short after lowering the count leaves the file:
      // the blocks past the count are committed all the same.
      {"open taking back blocks past the count", Op::kOpen, {{R, 40, 1}, {F, 30}, {F, 20}, {R, 50, 2}}, 0, 0, 2},
      {"save into a whole free block", Op::kSave, {{R, 40, 1}, {F, 203}, {R, 50, 2}}, 197},
      {"save splitting a free block", Op::kSave, {{R, 40, 1}, {F, 5000}, {R, 50, 2}}, 197},
      {"append", Op::kSave, {{R, 40, 1}, {F, 30}, {R, 50, 2}}, 197},
      {"append to an empty catalogue", Op::kSave, {}, 60},
      {"delete alone", Op::kDelete, {{R, 40, 1}, {R, 50, 2}, {R, 60, 3}}, 0, 2},
      {"delete merging before", Op::kDelete, {{F, 40}, {R, 50, 2}, {R, 60, 3}}, 0, 2},
      {"delete merging after", Op::kDelete, {{R, 40, 1}, {R, 50, 2}, {F, 5000}, {R, 60, 3}}, 0, 2},
      {"delete merging both", Op::kDelete, {{F, 40}, {R, 50, 2}, {F, 60}, {R, 60, 3}}, 0, 2},
      {"delete the last block", Op::kDelete, {{R, 40, 1}, {R, 50, 2}}, 0, 2},
      {"delete the last after a free block", Op::kDelete, {{R, 40, 1}, {F, 30}, {R, 50, 3}}, 0, 3},
      // As the entry form saves a changed record: the old one goes, the
      // new one takes the space freed.
      {"replace a record", Op::kReplace, {{F, 40}, {R, 250, 2}, {F, 60}, {R, 60, 3}}, 240, 2},
      {"replace the last record", Op::kReplace, {{R, 40, 1}, {F, 30}, {R, 200, 3}}, 300, 3},
      {"write the header", Op::kHeader, {{R, 40, 1}, {F, 30}, {R, 50, 2}}},
      // An append cut short by a full disk, then a shorter append and a save
      // into the free block, then a reopen.
      {"torn append, then more saves, then reopen", Op::kTornAppendThenSaves, {{R, 40, 1}, {F, 30}, {R, 50, 2}}},
  };
  return kScenarios;
}

CatalogRecord NewRecord(const Scenario& s) { return SampleRecord(1000, s.recordLength); }

// Prepares the rig for the operation; the deleted record, if any.
CatalogRecord Prepare(StoreRig& rig, const Scenario& s) {
  CatalogRecord deleted;
  if (s.op == Op::kCreate) return deleted;
  std::string image = BuildCatalog(s.before, s.count);
  if (s.op == Op::kOpen) {
    rig.memory.SetFile(kCatalogName, image);
    return deleted;
  }
  EXPECT_EQ(rig.Open(image), StoreOk) << s.name;
  if (s.op == Op::kDelete || s.op == Op::kReplace) {
    EXPECT_EQ(rig.store.LoadRecord(s.slot, &deleted), StoreOk) << s.name;
  }
  return deleted;
}

enum class Presence { kAbsent, kPresent, kEither };

// A record saved by the operation, what its result promised, and how many
// file changes had been journalled when the save returned.
struct Saved {
  CatalogRecord record;
  Presence presence;
  size_t journalled;
};

// What an operation's results promise.
struct Outcome {
  StoreStatus result = StoreOk;  // of its last step
  Presence created = Presence::kEither;
  Presence deleted = Presence::kEither;
  std::vector<Saved> saved;
  // How far the block table ever reached: the file holds no block past it.
  uint32_t tableEnd = kFirstBlockOffset;
};

uint32_t TableEnd(const Catalog& c) {
  if (c.blockCount == 0) return kFirstBlockOffset;
  return c.Slot(c.blockCount).filePos + c.Slot(c.blockCount).blockSize;
}

// Called after each step of an operation with what it has promised so far.
using AfterStep = std::function<void(const Outcome&)>;

Outcome RunOperation(StoreRig& rig, const Scenario& s, const AfterStep& afterStep = {}) {
  Outcome out;
  out.tableEnd = std::max<uint32_t>(kFirstBlockOffset, static_cast<uint32_t>(rig.File().size()));
  auto stepDone = [&] {
    out.tableEnd = std::max(out.tableEnd, TableEnd(*rig.catalog));
    if (afterStep) afterStep(out);
  };
  auto save = [&](const CatalogRecord& record) {
    out.result = rig.store.SaveRecord(record);
    out.saved.push_back(Saved{record, out.result == StoreOk ? Presence::kPresent : Presence::kAbsent,
                              rig.memory.Journal(kCatalogName).size()});
    stepDone();
  };
  auto erase = [&] {
    int slot = s.slot;
    out.result = rig.store.DeleteRecord(&slot);
    out.deleted = out.result == StoreOk ? Presence::kAbsent : Presence::kEither;
    stepDone();
  };
  switch (s.op) {
    case Op::kCreate:
      out.result = rig.store.CreateCatalogFile();
      out.created = out.result == StoreOk ? Presence::kPresent : Presence::kEither;
      stepDone();
      break;
    case Op::kOpen:
      out.result = rig.store.LoadCatalog();
      stepDone();
      break;
    case Op::kSave: save(NewRecord(s)); break;
    case Op::kDelete: erase(); break;
    case Op::kReplace: {
      // As the entry form does it: a removal that failed yet took the
      // record out of the table is followed by the save all the same.
      const uint16_t recordsBefore = rig.catalog->recordCount;
      erase();
      if (out.result == StoreOk || rig.catalog->recordCount < recordsBefore) save(NewRecord(s));
      break;
    }
    case Op::kHeader:
      rig.catalog->entry.description = "Autre description";
      out.result = rig.store.WriteHeader();
      stepDone();
      break;
    case Op::kTornAppendThenSaves:
      rig.memory.SetSizeLimit(static_cast<uint32_t>(rig.File().size()) + kTornTailCut);
      save(TornTailRecord());
      rig.memory.SetSizeLimit(UINT32_MAX);
      save(SampleRecord(1001, 32));  // a 35-byte block at the end
      save(SampleRecord(1002, 25));  // into the 30-byte free block
      rig.store.CloseCatalog();
      out.result = rig.store.LoadCatalog();
      stepDone();
      break;
  }
  return out;
}

// Counts the record in found (at most once, and whole) as promised, and
// takes it out.
void ExpectPresence(std::vector<CatalogRecord>* found, const CatalogRecord& record, Presence promised,
                    const char* what) {
  auto count = std::count(found->begin(), found->end(), record);
  EXPECT_LE(count, 1) << what;
  if (promised == Presence::kPresent) {
    EXPECT_EQ(count, 1) << what << " reported done, yet missing";
  }
  if (promised == Presence::kAbsent) {
    EXPECT_EQ(count, 0) << what << " reported failed, yet stored";
  }
  std::erase(*found, record);
}

// Opens the image with a sound store and checks what it holds.
void CheckReopens(const std::string& image, const Scenario& s, const Outcome& promise, const std::string& where) {
  SCOPED_TRACE(std::string(s.name) + ", " + where);
  if (s.op == Op::kCreate) {
    // Nothing was committed before: an empty catalogue or a clean refusal.
    StoreRig rig;
    StoreStatus code = rig.Open(image);
    if (promise.created == Presence::kPresent) {
      ASSERT_EQ(code, StoreOk);
    }
    EXPECT_TRUE(code == StoreOk || code == ErrRead || code == ErrDamaged) << code;
    if (code == StoreOk) {
      EXPECT_EQ(rig.catalog->recordCount, 0);
    }
    return;
  }
  StoreRig rig;
  ASSERT_EQ(rig.Open(image), StoreOk);
  std::vector<CatalogRecord> found = rig.Records();
  std::vector<CatalogRecord> expected = RecordsOfImage(BuildCatalog(s.before));
  for (const Saved& saved : promise.saved) ExpectPresence(&found, saved.record, saved.presence, "a saved record");
  if (s.op == Op::kDelete || s.op == Op::kReplace) {
    StoreRig probe;
    CatalogRecord deleted = Prepare(probe, s);
    std::erase(expected, deleted);
    ExpectPresence(&found, deleted, promise.deleted, "the deleted record");
  }
  EXPECT_EQ(found, expected) << "the records committed before, in order";
  Chain chain = ReadChain(rig.File());
  EXPECT_TRUE(chain.complete);
  EXPECT_EQ(chain.count, rig.catalog->blockCount) << "the chain matches the count";
  EXPECT_LE(TableEnd(*rig.catalog), promise.tableEnd) << "a block the store never wrote";
}

struct Baseline {
  Outcome outcome;
  std::string image;
  std::vector<IoKind> trace;
};

Baseline RunClean(const Scenario& s) {
  StoreRig rig;
  Prepare(rig, s);
  rig.faults.ResetCounts();
  Outcome outcome = RunOperation(rig, s);
  std::vector<IoKind> trace = rig.faults.Trace();
  rig.store.CloseCatalog();
  return Baseline{outcome, rig.File(), trace};
}

bool OfferedRetry(IoKind kind, DosStatus status) {
  if (kind == IoKind::kWrite) return status == 150 || status == 152 || status == 160 || status == 162;
  if (kind == IoKind::kRead) return status == 152 || status == 161 || status == 162;
  return false;
}

TEST(StoreFaultSweep, EveryFailedCallLeavesTheCatalogueOpenable) {
  const DosStatus statuses[] = {dos::kWriteProtected, dos::kDriveNotReady, dos::kWriteFault, dos::kReadFault,
                                dos::kDiskFull};
  int injected = 0, runs = 0;
  for (const Scenario& s : Scenarios()) {
    Baseline clean = RunClean(s);
    ASSERT_EQ(clean.outcome.result, StoreOk) << s.name;
    if (s.op == Op::kTornAppendThenSaves) {
      ASSERT_EQ(clean.outcome.saved[0].presence, Presence::kAbsent) << "the full disk fails the first save";
    }
    CheckReopens(clean.image, s, clean.outcome, "without faults");
    for (size_t k = 1; k <= clean.trace.size(); ++k) {
      for (DosStatus status : statuses) {
        for (bool persistent : {false, true}) {
          for (bool retry : {false, true}) {
            if (retry && persistent) continue;
            SCOPED_TRACE(std::string(s.name) + ": call " + std::to_string(k) + " fails with " +
                         std::to_string(status) + (persistent ? " from then on" : " once") +
                         (retry ? ", retried" : ""));
            StoreRig rig;
            Prepare(rig, s);
            rig.faults.ResetCounts();
            rig.ui.defaultRetry = retry;
            rig.faults.FailNth(IoKind::kAny, static_cast<int>(k), status, persistent);
            int step = 0;
            Outcome outcome = RunOperation(rig, s, [&](const Outcome& sofar) {
              CheckReopens(rig.File(), s, sofar, "after step " + std::to_string(++step));
            });
            injected += rig.faults.Injected();
            ++runs;
            rig.faults.ClearFault();
            if (s.op == Op::kOpen && outcome.result == StoreOk) {
              EXPECT_EQ(rig.Records(), RecordsOfImage(BuildCatalog(s.before)))
                  << "an open that succeeds holds every committed record";
            }
            if (retry && OfferedRetry(clean.trace[k - 1], status)) {
              EXPECT_EQ(outcome.result, clean.outcome.result) << "a retried transfer completes the operation";
              rig.store.CloseCatalog();
              EXPECT_EQ(rig.File(), clean.image);
              continue;
            }
            // As a power cut right after the operation would leave it, then
            // as the close leaves it.
            CheckReopens(rig.File(), s, outcome, "after the operation");
            const bool open = rig.catalog->catalogOpen;
            const std::vector<CatalogRecord> live = open ? rig.Records() : std::vector<CatalogRecord>{};
            rig.store.CloseCatalog();
            EXPECT_EQ(rig.memory.OpenHandles(), 0);
            EXPECT_EQ(rig.heap.Used(), 0);
            CheckReopens(rig.File(), s, outcome, "after the close");
            if (open) {
              // The table and the file agree, whatever failed: a record the
              // table let go does not come back, nor does one it kept go.
              StoreRig reopened;
              ASSERT_EQ(reopened.Open(rig.File()), StoreOk);
              EXPECT_EQ(reopened.Records(), live) << "the file holds what the table held";
            }
          }
        }
      }
    }
  }
  std::cout << "[ fault sweep ] " << injected << " faults injected in " << runs << " runs\n";
  RecordProperty("faults_injected", injected);
}

TEST(StoreCrash, EveryPowerCutLeavesTheCatalogueOpenable) {
  int images = 0;
  for (const Scenario& s : Scenarios()) {
    StoreRig rig;
    Prepare(rig, s);
    rig.memory.StartJournal(kCatalogName);
    Outcome outcome = RunOperation(rig, s);
    rig.store.CloseCatalog();
    ASSERT_EQ(outcome.result, StoreOk) << s.name;
    const size_t events = rig.memory.Journal(kCatalogName).size();
    for (const PowerCut& cut : PowerCutImages(rig.memory, kCatalogName, 20261222)) {
      // A save that had returned before the cut keeps its promise.
      Outcome promise;
      promise.tableEnd = outcome.tableEnd;
      for (Saved saved : outcome.saved) {
        if (saved.journalled > cut.after) saved.presence = Presence::kEither;
        promise.saved.push_back(saved);
      }
      CheckReopens(cut.image, s, promise,
                   "power cut after " + std::to_string(cut.after) + " of " + std::to_string(events) + " changes");
      ++images;
    }
  }
  std::cout << "[ crash ] " << images << " power-cut images reopened\n";
}

}  // namespace
}  // namespace varnelle
