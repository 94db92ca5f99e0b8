#include "cli/piece_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/printed_text.h"

namespace varnelle {
namespace {

// Texts written in room asked for at their longest, over several pieces and
// in one room larger than a piece, come out whole and in order; room asked
// for and not used leaves nothing behind.
TEST(PieceBuffer, PrintsWhatWasCommittedInOrderAcrossPieces) {
  PieceBuffer buffer;
  EXPECT_EQ("", PrintedText(buffer));
  std::string expected;
  auto add = [&](const std::string& text, size_t room) {
    char* at = buffer.Room(room);
    std::memcpy(at, text.data(), text.size());
    buffer.Commit(at + text.size());
    expected += text;
  };
  for (int i = 0; i < 5000; ++i) add(std::to_string(i) + "\tligne\n", 200);
  add(std::string(200000, 'x'), 300000);
  add("", 10);
  add("fin\n", 4);
  EXPECT_EQ(expected, PrintedText(buffer));
}

}  // namespace
}  // namespace varnelle
