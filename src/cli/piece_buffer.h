// A result gathered whole before it is printed, in pieces that stay where
// they are: growing never copies what is already written, and room handed
// out is not cleared first, since it is written before it counts.
#ifndef VARNELLE_CLI_PIECE_BUFFER_H_
#define VARNELLE_CLI_PIECE_BUFFER_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "cli/cli_output.h"

namespace varnelle {

class PieceBuffer {
 public:
  // Room for `bytes` at the end of the text; Commit says where what was
  // written there ends.
  char* Room(size_t bytes);
  void Commit(const char* end);

  // The whole text to the result stream, piece by piece.
  void Print(const CliOutput& io) const;

 private:
  // Below the allocator's threshold for a mapping of its own: pieces come
  // from the heap and only the pages written are ever touched.
  static constexpr size_t kPieceBytes = 64 * 1024;

  struct Piece {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t capacity = 0;
  };
  std::vector<Piece> pieces_;
};

}  // namespace varnelle

#endif  // VARNELLE_CLI_PIECE_BUFFER_H_
