#include "cli/piece_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace varnelle {
namespace {

// What the buffer prints, through the result stream of a CliOutput.
std::string Printed(const PieceBuffer& buffer) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  buffer.Print(CliOutput(out, stderr));
  std::fclose(out);
  std::string printed(text, size);
  std::free(text);
  return printed;
}

// Texts written in room asked for at their longest, over several pieces and
// in one room larger than a piece, come out whole and in order; room asked
// for and not used leaves nothing behind.
TEST(PieceBuffer, PrintsWhatWasCommittedInOrderAcrossPieces) {
  PieceBuffer buffer;
  EXPECT_EQ("", Printed(buffer));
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
  EXPECT_EQ(expected, Printed(buffer));
}

}  // namespace
}  // namespace varnelle
