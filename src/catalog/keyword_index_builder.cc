#include "catalog/keyword_index_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace varnelle {
namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr size_t kFirstPlaces = 64;
constexpr size_t kFirstBlockBytes = 4096;
// What a node of a keyword of ten or so takes in a block.
constexpr size_t kRoomPerNode = 32;

// FoldCase on each of the eight bytes at once.
constexpr uint64_t FoldWord(uint64_t x) {
  const uint64_t low = x & (0x7F * kEveryByte);
  const uint64_t fromA = low + (0x80 - 'A') * kEveryByte;     // top bit: at least 'A'
  const uint64_t pastZ = low + (0x80 - 'Z' - 1) * kEveryByte;  // top bit: past 'Z'
  const uint64_t capital = fromA & ~pastZ & ~x & (0x80 * kEveryByte);
  return x | capital >> 2;
}
static_assert(FoldWord(0x41'5A'40'5B'61'7A'C1'DA) == 0x61'7A'40'5B'61'7A'C1'DA);

// The eight bytes from at, the first in the low byte, whatever the host's
// order: every step below works on each byte alone, so the keywords are
// counted in this form, and turned high byte first only for the sort.
uint64_t LowByteFirst(const uint8_t* at) {
  uint64_t value;
  std::memcpy(&value, at, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  return value;
}

// The bytes of a keyword of n characters (up to 20) kept in each of its
// three words, low byte first.
struct KeepMasks {
  uint64_t words[3];
};
constexpr uint64_t Keep(size_t count) { return count >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * count)) - 1; }
constexpr std::array<KeepMasks, kMaxKeywordLength + 1> MakeKeepMasks() {
  std::array<KeepMasks, kMaxKeywordLength + 1> masks{};
  for (size_t n = 0; n <= kMaxKeywordLength; ++n) {
    masks[n] = {{Keep(n), Keep(n > 8 ? n - 8 : 0), Keep(n > 16 ? n - 16 : 0)}};
  }
  return masks;
}
constexpr std::array<KeepMasks, kMaxKeywordLength + 1> kKeepMasks = MakeKeepMasks();

// 0x80 in each byte of x that is c, 0 in the others.
constexpr uint64_t BytesEqual(uint64_t x, char c) {
  const uint64_t t = x ^ (static_cast<uint8_t>(c) * kEveryByte);
  return ~(((t & (0x7F * kEveryByte)) + 0x7F * kEveryByte) | t) & (0x80 * kEveryByte);
}
static_assert(BytesEqual(0x2C'00'FF'2C'AC'2D'2B'7F, ',') == 0x80'00'00'80'00'00'00'00);

// 0x80 in each byte of x that separates keywords.
constexpr uint64_t Separators(uint64_t x) {
  return BytesEqual(x, KeywordSeparator[0]) | BytesEqual(x, KeywordSeparator[1]);
}

// The n characters (up to 20) from at in three words, low byte first,
// zeros after them; 24 bytes can be read from at.
void KeywordWords(const uint8_t* at, size_t n, uint64_t (&words)[3]) {
  const KeepMasks& keep = kKeepMasks[n];
  words[0] = LowByteFirst(at) & keep.words[0];
  words[1] = LowByteFirst(at + 8) & keep.words[1];
  words[2] = LowByteFirst(at + 16) & keep.words[2];
}

// The first place to look for a keyword, among 2^bits: the high bits of
// the sum of its words, each multiplied by an odd constant, which depend
// on every bit of them.
size_t PlaceOf(const uint64_t (&folded)[3], int bits) {
  const uint64_t h =
      folded[0] * 0x9E3779B97F4A7C15 + folded[1] * 0xC2B2AE3D27D4EB4F + folded[2] * 0x165667B19E3779F9;
  return static_cast<size_t>(h >> (64 - bits));
}

static_assert(3 * 8 <= KeywordIndexBuilder::kReadableAfterList, "a keyword is read in three words");

}  // namespace

KeywordIndexBuilder::KeywordIndexBuilder(KeywordIndex& index, size_t expected)
    : index_(index), places_(std::bit_ceil(std::max(kFirstPlaces, 2 * expected + 1))), firstBlockBytes_(std::max(kFirstBlockBytes, expected * kRoomPerNode)) {
  index_.ReleaseKeywordIndex();
  seen_.reserve(expected);
}

KeywordIndexBuilder::~KeywordIndexBuilder() {
  for (const Seen& seen : seen_) index_.heap_.Give(KeywordNodeSize(seen.node->length));
}

void KeywordIndexBuilder::AddKeywordList(std::string_view list) {
  list = list.substr(0, kMaxKeywordListLength);
  uint8_t bytes[kMaxKeywordListLength + kReadableAfterList] = {};
  std::memcpy(bytes, list.data(), list.size());
  AddReadableKeywordList(std::string_view(reinterpret_cast<const char*>(bytes), list.size()));
}

void KeywordIndexBuilder::AddReadableKeywordList(std::string_view list) {
  list = list.substr(0, kMaxKeywordListLength);
  const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(list.data());
  const size_t size = list.size();
  // Most lists are one keyword: its words, read once, say so when no byte
  // of them is a separator (those after the list are zeros).
  if (size <= kMaxKeywordLength) {
    uint64_t words[3];
    KeywordWords(bytes, size, words);
    uint64_t separators = 0;
    for (uint64_t word : words) separators |= Separators(word);
    if (separators == 0) {
      if (size > 0) Count(words, list);
      return;
    }
  }
  // The list eight bytes at a time: the pieces end at each separator and
  // at the end of the list.
  size_t start = 0;
  for (size_t chunk = 0; chunk <= size; chunk += 8) {
    const size_t inList = size - chunk;
    const uint64_t x = LowByteFirst(bytes + chunk);
    uint64_t ends = Separators(x);
    if (inList < 8) ends = (ends & Keep(inList)) | uint64_t{0x80} << (8 * inList);
    for (; ends != 0; ends &= ends - 1) {
      const size_t end = chunk + static_cast<size_t>(std::countr_zero(ends)) / 8;
      if (end > start) AddKeyword(std::string_view(list.data() + start, end - start));
      start = end + 1;
    }
  }
}

void KeywordIndexBuilder::AddKeyword(std::string_view word) {
  word = word.substr(0, kMaxKeywordLength);
  // A keyword fills at most 20 of the 24 bytes: the length goes in the
  // last, which sorts below every byte of the text once the words are
  // turned high byte first.
  static_assert(kMaxKeywordLength <= 23);
  uint64_t words[3];
  KeywordWords(reinterpret_cast<const uint8_t*>(word.data()), word.size(), words);
  Count(words, word);
}

void KeywordIndexBuilder::Count(const uint64_t (&words)[3], std::string_view word) {
  const uint64_t folded[3] = {FoldWord(words[0]), FoldWord(words[1]), FoldWord(words[2]) | uint64_t{word.size()} << 56};
  const size_t mask = places_.size() - 1;
  size_t place = PlaceOf(folded, std::countr_zero(places_.size()));
  for (uint32_t at; (at = places_[place]) != 0; place = (place + 1) & mask) {
    Seen& seen = seen_[at - 1];
    if (((seen.folded[0] ^ folded[0]) | (seen.folded[1] ^ folded[1]) | (seen.folded[2] ^ folded[2])) == 0) {
      ++seen.uses;
      return;
    }
  }
  AddSeen(folded, word, place);
}

// Apart from Count, so that a keyword met again, as most are, goes through
// it without the setting up a new one needs.
void KeywordIndexBuilder::AddSeen(const uint64_t (&folded)[3], std::string_view word, size_t place) {
  // As AddKeyword: a keyword the heap cannot hold goes unindexed.
  KeywordNode* node = NewNode(word);
  if (!node) return;
  seen_.push_back({{folded[0], folded[1], folded[2]}, node, 1});
  places_[place] = static_cast<uint32_t>(seen_.size());
  if (seen_.size() * 2 > places_.size()) GrowPlaces();
}

KeywordNode* KeywordIndexBuilder::NewNode(std::string_view word) {
  const size_t size = KeywordNodeSize(word.size());
  if (!index_.heap_.Take(size)) return nullptr;
  const size_t room = (size + alignof(KeywordNode) - 1) / alignof(KeywordNode) * alignof(KeywordNode);
  if (blocks_.empty() || blocks_.back().size - blockUsed_ < room) {
    const size_t blockSize = blocks_.empty() ? firstBlockBytes_ : 2 * blocks_.back().size;
    blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(blockSize), blockSize});
    blockUsed_ = 0;
  }
  KeywordNode* node = new (blocks_.back().bytes.get() + blockUsed_) KeywordNode;
  blockUsed_ += room;
  node->useCount = 1;
  node->length = static_cast<uint8_t>(word.size());
  std::memcpy(node->text, word.data(), word.size());
  return node;
}

void KeywordIndexBuilder::GrowPlaces() {
  places_.assign(places_.size() * 2, 0);
  const size_t mask = places_.size() - 1;
  for (size_t i = 0; i < seen_.size(); ++i) {
    size_t at = PlaceOf(seen_[i].folded, std::countr_zero(places_.size()));
    while (places_[at] != 0) at = (at + 1) & mask;
    places_[at] = static_cast<uint32_t>(i + 1);
  }
}

void KeywordIndexBuilder::Finish() {
  for (Seen& seen : seen_) {
    seen.node->useCount = static_cast<uint8_t>(std::min<uint32_t>(seen.uses, kStickyUseCount));
    for (uint64_t& word : seen.folded) word = __builtin_bswap64(word);
  }
  std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) {
    if (a.folded[0] != b.folded[0]) return a.folded[0] < b.folded[0];
    if (a.folded[1] != b.folded[1]) return a.folded[1] < b.folded[1];
    return a.folded[2] < b.folded[2];
  });
  std::vector<KeywordNode*> sorted(seen_.size());
  for (size_t i = 0; i < seen_.size(); ++i) sorted[i] = seen_[i].node;
  index_.Adopt(std::move(sorted), std::move(blocks_));
  seen_.clear();
  blocks_.clear();
  places_.assign(kFirstPlaces, 0);
}

}  // namespace varnelle
