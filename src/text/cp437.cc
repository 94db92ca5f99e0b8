#include "text/cp437.h"

#include <bit>
#include <cstring>

namespace varnelle {

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

namespace {

// The UTF-8 bytes of each code-page-437 character, made once at compile
// time: texts are converted a line at a time, and a character at a time
// through AppendUtf8 costs more than the copy.
struct Utf8Glyph {
  uint8_t length;
  char bytes[3];
};

constexpr std::array<Utf8Glyph, 256> MakeUtf8Glyphs() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (size_t i = 0; i < 256; ++i) {
    const char32_t c = kCp437ToUnicode[i];  // all in the first plane
    Utf8Glyph& g = glyphs[i];
    if (c < 0x80) {
      g = {1, {static_cast<char>(c), 0, 0}};
    } else if (c < 0x800) {
      g = {2, {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}};
    } else {
      g = {3, {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))}};
    }
  }
  return glyphs;
}

constexpr bool AllInFirstPlane() {
  for (char32_t c : kCp437ToUnicode) {
    if (c >= 0x10000) return false;
  }
  return true;
}
static_assert(AllInFirstPlane(), "three UTF-8 bytes at most per character");

constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = MakeUtf8Glyphs();

// A top bit set in each byte that is not printable ASCII (0x20 to 0x7E),
// which code page 437 and UTF-8 write alike. Past the first such byte the
// marks may be wrong (a byte at or above 0x80 carries into the next), but
// every byte before it is marked right: no carry leaves a printable byte.
constexpr uint64_t NotPrintableAscii(uint64_t eight) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  // 0x7F + 1 and anything at or past 0x80 show their top bit; below 0x20,
  // adding 0x60 leaves it clear.
  return (eight | (eight + kOnes) | ~(eight + 0x60 * kOnes)) & (0x80 * kOnes);
}
static_assert(NotPrintableAscii(0x7E7E7E7E20202020) == 0 && NotPrintableAscii(0x7E7E7E7F20202020) != 0 &&
              NotPrintableAscii(0x7E7E7E7E2020201F) != 0 && NotPrintableAscii(0x8220202020202020) != 0 &&
              NotPrintableAscii(0x2020202000202020) != 0);

// How many bytes in memory order come before the first marked one.
int BytesBeforeMark(uint64_t marks) {
  const int bits = std::endian::native == std::endian::little ? std::countr_zero(marks) : std::countl_zero(marks);
  return bits / 8;
}

char* WriteGlyph(char ch, char* to, char zero) {
  // A copy of the entry: the bytes written next cannot change it.
  const Utf8Glyph g = kUtf8Glyphs[static_cast<unsigned char>(ch)];
  std::memcpy(to, g.bytes, sizeof g.bytes);
  if (ch == '\0') *to = zero;
  return to + g.length;
}

}  // namespace

char* WriteCp437AsUtf8(std::string_view cp437, char* to, char zero) {
  // French text is mostly plain ASCII: it goes eight bytes at a time, as it
  // is, up to the next character that needs the table.
  const char* from = cp437.data();
  const char* const end = from + cp437.size();
  while (end - from >= 8) {
    uint64_t eight;
    std::memcpy(&eight, from, sizeof eight);
    // There is room for all eight (three bytes a character are left): what
    // follows the plain ones is written over.
    std::memcpy(to, &eight, sizeof eight);
    const uint64_t marks = NotPrintableAscii(eight);
    if (marks == 0) {
      from += sizeof eight;
      to += sizeof eight;
      continue;
    }
    const int plain = BytesBeforeMark(marks);
    from += plain;
    to = WriteGlyph(*from++, to + plain, zero);
  }
  for (; from != end; ++from) to = WriteGlyph(*from, to, zero);
  return to;
}

void AppendCp437AsUtf8(std::string_view cp437, std::string* out, char zero) {
  // Room for three bytes a character, cut back to what was written.
  const size_t at = out->size();
  out->resize(at + kMaxUtf8PerCp437 * cp437.size());
  char* const start = out->data();
  out->resize(static_cast<size_t>(WriteCp437AsUtf8(cp437, start + at, zero) - start));
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  AppendCp437AsUtf8(cp437, &out);
  return out;
}

bool IsUtf8(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    if (DecodeUtf8(text, &pos) < 0) return false;
  }
  return true;
}

bool Utf8ToCp437(std::string_view utf8, std::string* out, size_t* bad_index) {
  std::string result;
  result.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t start = pos;
    long c = DecodeUtf8(utf8, &pos);
    int b = c < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(c));
    if (b < 0) {
      if (bad_index) *bad_index = start;
      return false;
    }
    result.push_back(static_cast<char>(b));
  }
  *out = std::move(result);
  return true;
}

}  // namespace varnelle
