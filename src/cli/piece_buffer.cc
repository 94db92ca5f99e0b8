/*
 * Appends text to the last piece and starts another when too little is left there. Room leaves the
 * end where it was; only Commit moves it, so each Room needs its Commit before the next one.
 */
#include "cli/piece_buffer.h"

#include <algorithm>
#include <string_view>

namespace varnelle {

char* PieceBuffer::Room(size_t bytes) {
  if (pieces_.empty() || pieces_.back().capacity - pieces_.back().size < bytes) {
    // Room for 300000 bytes gets a piece of exactly that size, room for 10 bytes one of 65536.
    const size_t capacity = std::max(bytes, kPieceBytes);
    // new char[] leaves the bytes as they are: nothing is zeroed.
    pieces_.push_back(Piece{std::unique_ptr<char[]>(new char[capacity]), 0, capacity});
  }
  Piece& last = pieces_.back();
  return last.bytes.get() + last.size;
}

void PieceBuffer::Commit(const char* end) {
  Piece& last = pieces_.back();
  last.size = static_cast<size_t>(end - last.bytes.get());
}

void PieceBuffer::Print(const CliOutput& io) const {
  for (const Piece& piece : pieces_) io.OutRaw(std::string_view(piece.bytes.get(), piece.size));
}

}  // namespace varnelle
