// A file size limit for the length of a test: a write past it fails with
// EFBIG as on a full disk (SIGXFSZ ignored, as the programs ignore it). It
// holds for root too, unlike the permission bits.
#ifndef VARNELLE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
#define VARNELLE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

namespace varnelle {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit limit{bytes, saved_.rlim_max};
    EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit)) << "no file size limit";
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  struct sigaction savedAction_ {};
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
