// vkat run in-process as the tool runs, on host files in a scratch folder
// of the test's own; its two streams kept for the test to read.
#ifndef VARNELLE_TESTS_SUPPORT_VKAT_RIG_H_
#define VARNELLE_TESTS_SUPPORT_VKAT_RIG_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cli/vkat.h"
#include "support/permission_bits_bind.h"

namespace varnelle {

class VkatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("vk" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs vkat with args; the file arguments are host paths in the folder.
  int Run(std::vector<std::string> args) {
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    const int code = RunVkat(args, CliOutput(out, err));
    std::fclose(out);
    std::fclose(err);
    out_.assign(outText, outSize);
    err_.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return code;
  }
  // Runs vkat as Run does, in a child process that the files' permission
  // bits bind as they bind any user: root's powers to pass them are dropped
  // there. False when the child could not be set up.
  bool RunBoundByPermissions(const std::vector<std::string>& args, int* code) {
    int results[2];
    if (::pipe(results) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      ::close(results[0]);
      if (!DropPermissionOverrides()) std::_Exit(3);
      const int result = Run(args);
      const std::string reply = std::to_string(result) + '\0' + std::to_string(out_.size()) + '\0' + out_ + err_;
      for (size_t done = 0; done < reply.size();) {
        const ssize_t n = ::write(results[1], reply.data() + done, reply.size() - done);
        if (n <= 0) std::_Exit(3);
        done += static_cast<size_t>(n);
      }
      // exit, not _Exit: the child's coverage counters are written too.
      std::exit(0);
    }
    ::close(results[1]);
    std::string reply;
    char buffer[4096];
    for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<size_t>(n));
    ::close(results[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    const size_t codeEnd = reply.find('\0');
    const size_t sizeEnd = reply.find('\0', codeEnd + 1);
    if (sizeEnd == std::string::npos) return false;
    *code = std::stoi(reply.substr(0, codeEnd));
    const size_t outSize = std::stoul(reply.substr(codeEnd + 1, sizeEnd - codeEnd - 1));
    out_ = reply.substr(sizeEnd + 1, outSize);
    err_ = reply.substr(sizeEnd + 1 + outSize);
    return true;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A catalogue of n copies of the one record block of catalogue one, and a
  // count of n.
  static std::string CopiesOfTheRecord(const std::string& one, uint16_t n) {
    std::string copies = one.substr(0, 118) + static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8);
    for (int i = 0; i < n; ++i) copies += one.substr(120);
    return copies;
  }

  std::filesystem::path dir_;
  std::string out_, err_;
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_VKAT_RIG_H_
