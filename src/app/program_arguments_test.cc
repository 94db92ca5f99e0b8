#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnelle {
namespace {

TEST(ProgramArguments, UtfEightBecomesCodePage437AndAnythingElseStaysAsItCame) {
  // The name, a switch, an accent in UTF-8, a byte that is no UTF-8, and
  // UTF-8 for a sign code page 437 lacks.
  const char* const argv[] = {"varnelle", "/m", "\xC3\xA9t\xC3\xA9", "\x82t\x82", "\xE2\x82\xAC", nullptr};
  EXPECT_EQ((std::vector<std::string>{"/m", "\x82t\x82", "\x82t\x82", "\xE2\x82\xAC"}), ProgramArguments(5, argv));
  EXPECT_TRUE(ProgramArguments(1, argv).empty());
}

}  // namespace
}  // namespace varnelle
