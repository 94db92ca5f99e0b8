/*
 * Runs a table of characters through KeyForCharacter: printable ASCII gets a scan code in the high
 * byte; control bytes, DEL and 0x82 get 0 there.
 */
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace varnelle {
namespace {

TEST(KeyForCharacterTest, AsciiHasItsUsKeyboardScanCodeAndTheRestNone) {
  struct Case {
    uint8_t ch;
    KeyCode key;
  } cases[] = {
      {'a', 0x1E61}, {'A', 0x1E41}, {'1', 0x0231}, {' ', keys::Space}, {'~', 0x297E},
      {0x82, 0x0082}, {0x7F, 0x007F}, {0x1F, 0x001F}, {0x00, 0x0000},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyForCharacter(c.ch), c.key) << int{c.ch};
}

}  // namespace
}  // namespace varnelle
