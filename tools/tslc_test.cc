// The tslc program as the build runs it: exit codes, messages, files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class TslcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(std::string(VARNELLE_BINARY_DIR) + "/tslc")) << "build the tslc program first";
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("tslc_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs tslc; returns its exit code, its error output in *err.
  int Run(const std::string& args, std::string* err) {
    const fs::path errFile = dir / "stderr.txt";
    const std::string command = std::string(VARNELLE_BINARY_DIR) + "/tslc " + args + " 2>" + errFile.string();
    const int status = std::system(command.c_str());
    *err = ReadAll(errFile);
    // The status from system is a wait status, not an exit code; a command ended by a signal gives
    // -1, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(TslcTest, CompilesDecompilesAndRefuses) {
  const std::string table = "# Colours.\nentry: 1\nkind: table\n# index colour mono  use\n0  1F  07  text\n";
  const std::string screen =
      "entry: 2\ntable: 1\nresident: no\nsize: 2x1\ncharacters:\n|é─|\nattributes:\n|00|\n";
  WriteAll(dir / "src" / "01-colours.txt", table);
  WriteAll(dir / "src" / "02-small.txt", screen);
  WriteAll(dir / "src" / "notes.md", "not a source");
  std::string err;
  ASSERT_EQ(0, Run("compile " + (dir / "src").string() + " " + (dir / "LIB.TSL").string(), &err)) << err;
  ASSERT_EQ(0, Run("decompile " + (dir / "LIB.TSL").string() + " " + (dir / "back").string(), &err)) << err;
  EXPECT_EQ(table, ReadAll(dir / "back" / "01-colours.txt"));
  EXPECT_EQ(screen, ReadAll(dir / "back" / "02-small.txt"));
  EXPECT_FALSE(fs::exists(dir / "back" / "notes.md"));

  // A refused source names its file and line, and no library is written.
  WriteAll(dir / "src" / "02-small.txt", screen.substr(0, screen.size() - 4) + "01|\n");
  // Dropping the last four characters, 00| and the newline, and adding 01| turns the attribute row
  // into |01|. That is the eighth line of the source, and its second column asks for index 1 where
  // table 1 has only index 0.
  EXPECT_EQ(1, Run("compile " + (dir / "src").string() + " " + (dir / "NEW.TSL").string(), &err));
  EXPECT_EQ((dir / "src" / "02-small.txt").string() + ":8: index 1 in column 2 is not below the length 1 of table 1\n",
            err);
  EXPECT_FALSE(fs::exists(dir / "NEW.TSL"));

  WriteAll(dir / "DAMAGED.TSL", "\x01");
  EXPECT_EQ(1, Run("decompile " + (dir / "DAMAGED.TSL").string() + " " + (dir / "out").string(), &err));
  EXPECT_NE(std::string::npos, err.find("shorter than its header"));
  // With no folder or output named, the arguments match neither form, so this expects the usage
  // code 2 rather than 1.
  EXPECT_EQ(2, Run("compile", &err));
}

}  // namespace
