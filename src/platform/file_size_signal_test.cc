#include "platform/file_size_signal.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/host_dos_files.h"

namespace varnelle {
namespace {

// The directory the child writes in, made and removed by the test itself:
// the child may be killed half-way, or the test fail, before it could
// remove it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char name[] = "/tmp/vfszXXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~ScratchDirectory() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Under a file size limit of 1000 bytes, in a child process: writes 4000
// bytes into dir, then one more, cuts the file longer, and prints what the
// DOS file services said.
void WritePastTheLimit(bool ignore, const std::string& dir) {
  // As the host starts a program, whatever the test runner was given.
  signal(SIGXFSZ, SIG_DFL);
  if (ignore) IgnoreFileSizeSignal();
  HostDosFilesOptions options;
  options.working_directory = dir;
  HostDosFiles dos(std::move(options));
  FileHandle h = -1;
  if (dos.Create("BIG.KAT", &h) != dos::kOk) std::_Exit(3);
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) std::_Exit(3);
  const rlimit limit{1000, saved.rlim_max};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
  const std::string block(4000, 'x');
  uint32_t done = 0;
  const DosStatus first = dos.Write(h, block.data(), static_cast<uint32_t>(block.size()), &done);
  std::fprintf(stderr, "write %d done %u", first, done);
  const DosStatus again = dos.Write(h, "y", 1, &done);
  std::fprintf(stderr, " again %d %u", again, done);
  dos.Seek(h, 5000);
  std::fprintf(stderr, " truncate %d\n", dos.Truncate(h));
  dos.Close(h);
  // Through exit, under no limit: the way out writes the coverage counters.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::exit(0);
}

TEST(FileSizeSignalDeathTest, AWritePastTheLimitGivesDiskFullInsteadOfEndingTheProgram) {
  ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  EXPECT_EXIT(WritePastTheLimit(true, dir.path()), testing::ExitedWithCode(0),
              "write 101 done 1000 again 101 0 truncate 101");
  // Without it, the host ends the program in the middle of the write.
  EXPECT_EXIT(WritePastTheLimit(false, dir.path()), testing::KilledBySignal(SIGXFSZ), "");
}

}  // namespace
}  // namespace varnelle
