// vkat's commands run as the tool runs them, on files in a scratch folder.
#include "cli/vkat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace varnelle {
namespace {

namespace fs = std::filesystem;

class VkatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vk" + std::to_string(::getpid() % 100000));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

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

  fs::path dir_;
  std::string out_, err_;
};

TEST_F(VkatTest, AnOptionValueThatLooksLikeAnOptionIsStored) {
  ASSERT_EQ(0, Run({"create", Path("CAT.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("CAT.KAT"), "--title", "-h", "--authors", "--help"})) << err_;
  EXPECT_EQ("1\n", out_);
  ASSERT_EQ(0, Run({"show", Path("CAT.KAT"), "1"})) << err_;
  EXPECT_NE(std::string::npos, out_.find("      Titre:  -h\n")) << out_;
  EXPECT_NE(std::string::npos, out_.find("     Auteur:  --help\n")) << out_;
}

}  // namespace
}  // namespace varnelle
