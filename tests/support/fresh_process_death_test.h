// Death tests whose statement must start in a process of its own, for what
// a process keeps once it is set (the terminal description the terminfo
// library loads, the console's wake-up pipe): the threadsafe style runs the
// test binary afresh for the statement.
#ifndef VARNELLE_TESTS_SUPPORT_FRESH_PROCESS_DEATH_TEST_H_
#define VARNELLE_TESTS_SUPPORT_FRESH_PROCESS_DEATH_TEST_H_

#include <gtest/gtest.h>

#include <string>

namespace varnelle {

class FreshProcessDeathTest : public testing::Test {
 protected:
  FreshProcessDeathTest() : style_(GTEST_FLAG_GET(death_test_style)) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  ~FreshProcessDeathTest() override { GTEST_FLAG_SET(death_test_style, style_); }

 private:
  std::string style_;
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_FRESH_PROCESS_DEATH_TEST_H_
