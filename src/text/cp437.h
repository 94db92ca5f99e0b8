// Code page 437: the character set of everything inside the program.
// Text is converted to and from UTF-8 only at the terminal and in the tools.
#ifndef VARNELLE_TEXT_CP437_H_
#define VARNELLE_TEXT_CP437_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace varnelle {

// The Unicode character that each byte shows as on a PC screen: the PC glyphs
// for 0x01-0x1F and 0x7F, U+0000 for 0x00, the no-break space for 0xFF.
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code-page-437 byte of a Unicode character, or -1 when it has none.
// Besides the table above it accepts a few common look-alikes (Greek beta
// for 0xE1, micro sign variants...). Control characters U+0001-U+001F map to
// themselves, so that text read from files keeps its bytes.
constexpr int UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  switch (c) {
    case 0x03B2: return 0xE1;  // beta, drawn like sharp s
    case 0x03BC: return 0xE6;  // Greek mu
    case 0x2126: return 0xEA;  // ohm sign
    case 0x2205: return 0xED;  // empty set, drawn like phi
    case 0x2208: return 0xEE;  // element of, drawn like epsilon
    default: break;
  }
  for (int i = 0x80; i < 256; ++i) {
    if (kCp437ToUnicode[i] == c) return i;
  }
  for (int i = 1; i < 0x20; ++i) {
    if (kCp437ToUnicode[i] == c) return i;
  }
  if (c == 0x2302) return 0x7F;
  return -1;
}

// Decodes one UTF-8 sequence at text[*pos], advancing *pos. Returns -1 for a
// malformed sequence (and skips one byte): a stray or missing continuation
// byte, an overlong form (C1 81 for "A"), a surrogate, or a value past
// U+10FFFF.
constexpr long DecodeUtf8(std::string_view text, size_t* pos) {
  unsigned char b0 = static_cast<unsigned char>(text[*pos]);
  int extra = b0 < 0x80 ? 0
              : (b0 & 0xE0) == 0xC0 ? 1
              : (b0 & 0xF0) == 0xE0 ? 2
              : (b0 & 0xF8) == 0xF0 ? 3
                                    : -1;
  if (extra < 0 || *pos + extra >= text.size()) {
    ++*pos;
    return extra == 0 ? b0 : -1;
  }
  long cp = b0 & (0x7F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = static_cast<unsigned char>(text[*pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++*pos;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++*pos;
    return -1;
  }
  *pos += extra + 1;
  return cp;
}

// True when the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Appends the UTF-8 form of a character.
void AppendUtf8(char32_t c, std::string* out);

// Converts code-page-437 bytes to UTF-8 with the glyph table above (0x00
// becomes U+0000: callers that draw it show a space).
std::string Cp437ToUtf8(std::string_view cp437);
// Appends the same to *out, with 0x00 as zero (a space for a terminal).
void AppendCp437AsUtf8(std::string_view cp437, std::string* out, char zero = '\0');
// The same written at `to`, which has room for kMaxUtf8PerCp437 bytes a
// character; where the bytes written end.
inline constexpr size_t kMaxUtf8PerCp437 = 3;
char* WriteCp437AsUtf8(std::string_view cp437, char* to, char zero = '\0');

// Converts UTF-8 to code page 437. Returns false, leaving the offending
// character's index in *bad_index when given, if the text holds malformed
// UTF-8 or a character that code page 437 cannot show.
bool Utf8ToCp437(std::string_view utf8, std::string* out, size_t* bad_index = nullptr);

namespace cp437_internal {

template <char... Cs>
inline constexpr char kUtf8[sizeof...(Cs) + 1] = {Cs..., 0};

template <char... Cs>
consteval size_t ConvertedLength() {
  std::string_view v(kUtf8<Cs...>, sizeof...(Cs));
  size_t pos = 0, n = 0;
  while (pos < v.size()) {
    long c = DecodeUtf8(v, &pos);
    if (c < 0 || UnicodeToCp437(static_cast<char32_t>(c)) < 0) throw "character outside code page 437";
    ++n;
  }
  return n;
}

template <char... Cs>
consteval std::array<char, ConvertedLength<Cs...>() + 1> Convert() {
  std::array<char, ConvertedLength<Cs...>() + 1> out{};
  std::string_view v(kUtf8<Cs...>, sizeof...(Cs));
  size_t pos = 0, n = 0;
  while (pos < v.size()) {
    out[n++] = static_cast<char>(UnicodeToCp437(static_cast<char32_t>(DecodeUtf8(v, &pos))));
  }
  return out;
}

template <char... Cs>
inline constexpr auto kBytes = Convert<Cs...>();

}  // namespace cp437_internal

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
// "Comptabilité"_cp437 is the code-page-437 text of a literal written in
// UTF-8, converted at compile time (a character without a code-page-437 form
// does not compile). Escapes such as "\x02" pass through unchanged.
template <typename Char, Char... Cs>
constexpr std::string_view operator""_cp437() {
  constexpr auto& bytes = cp437_internal::kBytes<static_cast<char>(Cs)...>;
  return std::string_view(bytes.data(), bytes.size() - 1);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace varnelle

#endif  // VARNELLE_TEXT_CP437_H_
