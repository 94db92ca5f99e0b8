/*
 * Runs the retrying transfers against a 16-byte file in memory, with a fault layer between the two
 * that makes a chosen call fail. The user interface double supplies scripted answers to the retry
 * prompt and keeps the messages shown. Each test positions the file, runs one or more transfers,
 * then checks the status together with the prompts, the bytes or the final position.
 */
#include "catalog/disk_retry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fault_injecting_dos_files.h"
#include "support/memory_dos_files.h"
#include "support/recording_store_ui.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

constexpr const char* kName = "A:\\DATA.KAT";

struct RetryRig {
  MemoryDosFiles memory;
  FaultInjectingDosFiles faults{memory};
  RecordingStoreUi ui;
  // One handle serves both layers: the file is opened on the memory directly, then sought, read
  // and written through the fault layer.
  FileHandle file = -1;

  // In the default contents each character is its own offset in hexadecimal, so a misplaced read
  // or write shows at once.
  explicit RetryRig(std::string contents = "0123456789abcdef") {
    memory.SetFile(kName, std::move(contents));
    EXPECT_EQ(memory.Open(kName, OpenMode::kReadWrite, &file), 0);
  }
  DosStatus WriteAt(uint32_t at, std::string_view data) {
    faults.Seek(file, at);
    return WriteWithRetry(faults, ui, 'A', file, data.data(), static_cast<uint32_t>(data.size()));
  }
  DosStatus ReadAt(uint32_t at, std::string* out, uint32_t count) {
    // The string must have its full size first, since the read writes straight into its storage.
    out->assign(count, '\0');
    faults.Seek(file, at);
    return ReadWithRetry(faults, ui, 'A', file, out->data(), count);
  }
};

TEST(DiskRetry, PromptsOnlyForTheConditionsOfferedInEachDirection) {
  struct Case {
    bool write;
    DosStatus status;
    std::string_view message;  // empty: returned without a prompt
  };
  // The same status can differ by direction: 152 has its own wording for a write, while 160
  // prompts only for writes and 161 only for reads.
  const Case cases[] = {
      {true, 150, "Le disque en A: est protégé en écriture. Opération annulée."_cp437},
      {true, 152, "Unité A: non prète en écriture. (Le lecteur est vide.)"_cp437},
      {true, 160, "Erreur en écriture sur le disque A:."_cp437},
      {true, 162, "Erreur en écriture sur le disque A:."_cp437},
      {true, 161, ""},
      {true, 101, ""},
      {true, 5, ""},
      {false, 152, "Erreur en lecture sur le disque A:."_cp437},
      {false, 161, "Erreur en lecture sur le disque A:."_cp437},
      {false, 162, "Erreur en lecture sur le disque A:."_cp437},
      {false, 150, ""},
      {false, 160, ""},
      {false, 100, ""},
      {false, 6, ""},
  };
  for (const Case& c : cases) {
    RetryRig rig;
    rig.faults.FailNth(c.write ? IoKind::kWrite : IoKind::kRead, 1, c.status, true);
    std::string got;
    DosStatus result = c.write ? rig.WriteAt(2, "XY") : rig.ReadAt(2, &got, 2);
    EXPECT_EQ(result, c.status) << c.write << " " << c.status;
    if (c.message.empty()) {
      EXPECT_TRUE(rig.ui.prompts.empty()) << c.status;
    } else {
      ASSERT_EQ(rig.ui.prompts.size(), 1u) << c.status;
      EXPECT_EQ(rig.ui.prompts[0], c.message);
    }
    EXPECT_EQ(rig.memory.FileBytes(kName), "0123456789abcdef");
  }
}

TEST(DiskRetry, RetryRepeatsTheWholeTransferFromTheSamePlace) {
  // The failed attempts are torn: part of the bytes moved and the position
  // with them, so a retry that did not seek back would land further on.
  RetryRig rig;
  // Two bytes go through before the failure, leaving the position at 6. Without the seek back to
  // 4, the retry would give "0123WXWXYZabcdef".
  rig.faults.SetTornBytes(2);
  rig.faults.FailNth(IoKind::kWrite, 1, 150, false);
  rig.ui.retryAnswers = {true};
  EXPECT_EQ(rig.WriteAt(4, "WXYZ"), 0);
  EXPECT_EQ(rig.memory.FileBytes(kName), "0123WXYZ89abcdef");
  uint32_t at = 0;
  rig.faults.Tell(rig.file, &at);
  EXPECT_EQ(at, 8u);

  RetryRig reader;
  // One byte read leaves the position at 11, from where a retry without the seek would return
  // "bcd".
  reader.faults.SetTornBytes(1);
  reader.faults.FailNth(IoKind::kRead, 1, 161, false);
  reader.ui.retryAnswers = {true};
  std::string got;
  EXPECT_EQ(reader.ReadAt(10, &got, 3), 0);
  EXPECT_EQ(got, "abc");
  EXPECT_EQ(reader.ui.prompts.size(), 1u);
  reader.faults.Tell(reader.file, &at);
  EXPECT_EQ(at, 13u);
}

TEST(DiskRetry, ShortTransfersFailWithoutPrompt) {
  RetryRig rig;
  std::string got;
  EXPECT_EQ(rig.ReadAt(14, &got, 4), dos::kReadPastEnd);
  // Starting exactly at the end, with nothing left to read, counts as a short read too.
  EXPECT_EQ(rig.ReadAt(16, &got, 1), dos::kReadPastEnd);
  EXPECT_TRUE(rig.ui.prompts.empty());
}

TEST(DiskRetry, AFailedSeekBackEndsTheRetry) {
  RetryRig rig;
  rig.faults.FailNth(IoKind::kWrite, 1, 152, false);
  rig.ui.retryAnswers = {true};
  rig.faults.Seek(rig.file, 3);
  // The cast selects the constructor that wraps a DosFiles; without it the copy constructor would
  // be chosen.
  FaultInjectingDosFiles seekFails(static_cast<DosFiles&>(rig.faults));
  // The seek to 3 went through the inner layer, so the first seek counted here is the one made
  // before the retry.
  seekFails.FailNth(IoKind::kSeek, 1, dos::kInvalidHandle, true);
  EXPECT_EQ(WriteWithRetry(seekFails, rig.ui, 'A', rig.file, "ZZ", 2), dos::kInvalidHandle);
  EXPECT_EQ(rig.memory.FileBytes(kName), "0123456789abcdef");
}

}  // namespace
}  // namespace varnelle
