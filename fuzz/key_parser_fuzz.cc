// Raw terminal bytes into the key parser, fed in pieces as reads deliver
// them, with the escape delay running out between some of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/key_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnelle;
  KeyParser parser;
  // A sequence of the terminal's description, as terminfo may name one.
  parser.AddSequence("\x1b[25~", KeyCode{0x5800});
  parser.AddSequence("\x1bO", KeyCode{0x5900});
  if (size == 0) return 0;
  // The first byte chooses the read sizes (1 to 16) and where a timeout falls.
  const uint8_t shape = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t piece = (shape & 0x0F) + 1;
  int reads = 0;
  while (!bytes.empty()) {
    std::string_view part = bytes.substr(0, piece);
    bytes.remove_prefix(part.size());
    parser.Feed(part);
    if (parser.Waiting() && (shape >> 4) != 0 && ++reads % (shape >> 4) == 0) parser.Timeout();
    while (parser.HasKey()) parser.Take();
  }
  if (parser.Waiting()) parser.Timeout();
  while (parser.HasKey()) parser.Take();
  return 0;
}
