#include "platform/terminal_keys.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/fresh_process_death_test.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

// The terminfo library keeps the first description a process loads.
class TerminalKeysDeathTest : public FreshProcessDeathTest {};

// The colours and key sequences of $TERM's description for the terminal on
// fd, after "none" when there is no description.
std::string Loaded(int fd) {
  std::string out = LoadTerminalDescription(fd) ? "" : "none ";
  out += "colours " + std::to_string(TerminalColours()) + ":";
  char hex[8];
  for (const auto& [bytes, key] : TerminfoKeySequences()) {
    out += ' ';
    for (unsigned char c : bytes) {
      std::snprintf(hex, sizeof hex, "%02x", c);
      out += hex;
    }
    std::snprintf(hex, sizeof hex, "=%04x", key);
    out += hex;
  }
  return out;
}

// Ends the process: code 0 when got is want, else 1 with got on stderr.
[[noreturn]] void ExitComparing(const std::string& got, const std::string& want) {
  if (got == want) std::exit(0);
  std::fputs(got.c_str(), stderr);
  std::exit(1);
}

TEST_F(TerminalKeysDeathTest, WithoutADescriptionThereAreNoColoursAndNoSequences) {
  EXPECT_EXIT(
      {
        unsetenv("TERM");
        ExitComparing(Loaded(open("/dev/null", O_WRONLY)), "none colours -1:");
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TerminalKeysDeathTest, ColoursComeFromTheDescription) {
  EXPECT_EXIT(
      {
        setenv("TERM", "xterm-256color", 1);
        const std::string got = Loaded(open("/dev/null", O_WRONLY));
        ExitComparing(got.substr(0, got.find(':')), "colours 256");
      },
      testing::ExitedWithCode(0), "");
}

// A terminal of our own, compiled with tic: keys that are a control byte
// or a lone Esc are typed keys, not sequences, and are left out.
TEST_F(TerminalKeysDeathTest, OnlyEscapeSequencesAreTaken) {
  char name[] = "/tmp/vtiXXXXXX";
  const std::string dir = mkdtemp(name);
  std::ofstream(dir + "/vkeys.src") << "vkeys|terminal with odd keys,\n"
                                       "\tkcub1=^H, kcuu1=\\E, kcud1=\\E[B, kf1=\\EOP, kLFT5=\\E[1;5D,\n";
  const std::string tic = "tic -x -o '" + dir + "' '" + dir + "/vkeys.src' 2>&1";
  ASSERT_EQ(std::system(tic.c_str()), 0);
  EXPECT_EXIT(
      {
        setenv("TERMINFO", dir.c_str(), 1);
        setenv("TERM", "vkeys", 1);
        const std::string got = Loaded(open("/dev/null", O_WRONLY));
        fs::remove_all(dir);  // the statement runs in a process that made its own
        ExitComparing(got, "colours -1: 1b5b42=5000 1b4f50=3b00 1b5b313b3544=7300");
      },
      testing::ExitedWithCode(0), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace varnelle
