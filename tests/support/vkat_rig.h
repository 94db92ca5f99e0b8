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

#include <unistd.h>

#include "cli/vkat.h"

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

  std::filesystem::path dir_;
  std::string out_, err_;
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_VKAT_RIG_H_
