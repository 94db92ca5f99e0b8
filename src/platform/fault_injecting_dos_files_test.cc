// The file layers the store's reliability tests stand on: the in-memory
// files with their power-cut images, and the fault injector.
#include "platform/fault_injecting_dos_files.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_dos_files.h"

namespace varnelle {
namespace {

constexpr const char* kName = "C:\\X.KAT";

TEST(MemoryDosFiles, StatusesAsTheHostGivesThem) {
  MemoryDosFiles files;
  FileHandle h = -1;
  EXPECT_EQ(files.Open("c:\\nothere.kat", OpenMode::kRead, &h), dos::kFileNotFound);
  files.SetFile(kName, "abcdef");
  ASSERT_EQ(files.Open("c:/x.kat", OpenMode::kRead, &h), 0);
  char buffer[8] = {};
  uint32_t done = 0;
  files.Seek(h, 4);
  // From offset 4 of six bytes only two are left: they are delivered, and the short read is still
  // an error.
  EXPECT_EQ(files.Read(h, buffer, 4, &done), dos::kReadPastEnd);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(files.Write(h, "z", 1, &done), dos::kAccessDenied);
  EXPECT_EQ(files.Truncate(h), dos::kAccessDenied);
  files.Close(h);
  EXPECT_EQ(files.Read(h, buffer, 1, &done), dos::kInvalidHandle);

  ASSERT_EQ(files.Open(kName, OpenMode::kReadWrite, &h), 0);
  files.Seek(h, 8);
  // The write at 8 lies past the end at 6, so offsets 6 and 7 are filled with zeros and the file
  // grows to nine bytes.
  EXPECT_EQ(files.Write(h, "z", 1, &done), 0);
  EXPECT_EQ(files.FileBytes(kName), std::string("abcdef\0\0z", 9));
  // Truncate cuts at the current position, so the seek decides the new length.
  files.Seek(h, 3);
  EXPECT_EQ(files.Truncate(h), 0);
  EXPECT_EQ(files.FileBytes(kName), "abc");
  // The first handle was closed above; only the second is still open.
  EXPECT_EQ(files.OpenHandles(), 1);
}

// The journal numbers writes, truncations and commits from 0. A crash image replays the first k
// events: those up to the last commit among them are certain, and each later one survives only if
// its flag in keep is set.
TEST(MemoryDosFiles, PowerCutImagesKeepWhatWasCommitted) {
  MemoryDosFiles files;
  files.SetFile(kName, "AAAA");
  files.StartJournal(kName);
  FileHandle h = -1;
  ASSERT_EQ(files.Open(kName, OpenMode::kReadWrite, &h), 0);
  uint32_t done = 0;
  files.Write(h, "B", 1, &done);  // event 0
  files.Commit(h);                // 1
  files.Write(h, "C", 1, &done);  // 2, at offset 1
  files.Seek(h, 3);
  files.Truncate(h);              // 3
  files.Seek(h, 5);
  files.Write(h, "D", 1, &done);  // 4
  // Three writes, one commit and one truncation; the seeks leave no event.
  ASSERT_EQ(files.Journal(kName).size(), 5u);

  struct Case {
    size_t k;
    // One flag for each event after the last commit before k, in order.
    std::vector<bool> keep;
    std::string image;
  };
  // With k 5 and keep true, false, true, the commit leaves BAAA, C makes it BCAA, the truncation
  // is lost, and D at offset 5 leaves a zero at 4. If the truncation is kept too, the file is BCA
  // first and the zeros fill 3 and 4.
  const Case cases[] = {
      {0, {}, "AAAA"},
      {1, {false}, "AAAA"},
      {1, {true}, "BAAA"},
      {2, {}, "BAAA"},
      {5, {false, false, false}, "BAAA"},
      {5, {true, false, true}, std::string("BCAA\0D", 6)},
      {5, {true, true, false}, "BCA"},
      {5, {true, true, true}, std::string("BCA\0\0D", 6)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files.CrashImage(kName, c.k, c.keep), c.image) << c.k;
  }
  // Events 2, 3 and 4 follow the commit at 1. Before event 2 the commit is the last one, so
  // nothing is pending.
  EXPECT_EQ(files.UnsyncedBefore(kName, 5), 3u);
  EXPECT_EQ(files.UnsyncedBefore(kName, 2), 0u);
  EXPECT_EQ(files.FileBytes(kName), std::string("BCA\0\0D", 6));
}

TEST(FaultInjectingDosFiles, FailsTheChosenCallOnceOrFromThenOn) {
  for (bool persistent : {false, true}) {
    MemoryDosFiles memory;
    memory.SetFile(kName, "0123456789");
    FaultInjectingDosFiles files(memory);
    FileHandle h = -1;
    ASSERT_EQ(files.Open(kName, OpenMode::kReadWrite, &h), 0);
    files.FailNth(IoKind::kWrite, 2, dos::kWriteFault, persistent);
    uint32_t done = 0;
    std::vector<DosStatus> results;
    for (int i = 0; i < 4; ++i) {
      results.push_back(files.Write(h, "x", 1, &done));
      files.Seek(h, 0);  // seeks do not count towards the writes
    }
    const std::vector<DosStatus> expected =
        persistent ? std::vector<DosStatus>{0, 160, 160, 160} : std::vector<DosStatus>{0, 160, 0, 0};
    EXPECT_EQ(results, expected);
    EXPECT_EQ(files.Injected(), persistent ? 3 : 1);
    EXPECT_EQ(files.Count(IoKind::kWrite), 4);
    EXPECT_EQ(files.Count(IoKind::kSeek), 4);
    // One open, four writes and four seeks: failed calls are counted like the others.
    EXPECT_EQ(files.Count(IoKind::kAny), 9);
    EXPECT_EQ(files.Trace().front(), IoKind::kOpen);
  }
}

// Create and CreateNew are one kind of call: a fault on it makes no file.
TEST(FaultInjectingDosFiles, BothWaysOfCreatingAreCreates) {
  MemoryDosFiles memory;
  FaultInjectingDosFiles files(memory);
  FileHandle h = -1;
  // The first create passes; the next two fail although they come through different methods.
  files.FailNth(IoKind::kCreate, 2, dos::kWriteProtected, true);
  ASSERT_EQ(files.Create(kName, &h), dos::kOk);
  EXPECT_EQ(files.Close(h), dos::kOk);
  EXPECT_EQ(files.Create("C:\\Y.KAT", &h), dos::kWriteProtected);
  EXPECT_EQ(files.CreateNew("C:\\Y.KAT", &h), dos::kWriteProtected);
  EXPECT_EQ(files.Count(IoKind::kCreate), 3);
  EXPECT_EQ(files.Injected(), 2);
  // Asks the wrapped files directly, past the injector, to show that no file was made.
  EXPECT_EQ(memory.Open("C:\\Y.KAT", OpenMode::kRead, &h), dos::kFileNotFound);
}

TEST(FaultInjectingDosFiles, AnyKindAndTornTransfers) {
  MemoryDosFiles memory;
  memory.SetFile(kName, "0123456789");
  FaultInjectingDosFiles files(memory);
  FileHandle h = -1;
  // The open is call 1 of any kind, so the seek is call 2 and fails.
  files.FailNth(IoKind::kAny, 2, dos::kDriveNotReady, false);
  ASSERT_EQ(files.Open(kName, OpenMode::kReadWrite, &h), 0);
  EXPECT_EQ(files.Seek(h, 2), dos::kDriveNotReady);

  files.SetTornBytes(3);
  // This replaces the fault on any kind, so the seek below passes.
  files.FailNth(IoKind::kWrite, 1, dos::kWriteFault, false);
  uint32_t done = 0;
  // The failed seek never reached the wrapped files, so the position must be set again.
  files.Seek(h, 2);
  EXPECT_EQ(files.Write(h, "abcdef", 6, &done), dos::kWriteFault);
  EXPECT_EQ(done, 3u);
  // Three of the six bytes went in at offset 2, over 234.
  EXPECT_EQ(memory.FileBytes(kName), "01abc56789");
}

}  // namespace
}  // namespace varnelle
