#include "text/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace varnelle {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    std::string in(1, static_cast<char>(b)), back;
    ASSERT_TRUE(Utf8ToCp437(Cp437ToUtf8(in), &back)) << b;
    EXPECT_EQ(in, back) << b;
  }
}

TEST(Cp437, AWholeTextConvertsAsItsCharactersOneByOne) {
  std::string all, expected = "kept";
  for (int b = 0; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
    AppendUtf8(kCp437ToUnicode[b], &expected);
  }
  std::string out = "kept";
  AppendCp437AsUtf8(all + all, &out);
  EXPECT_EQ(out, expected + expected.substr(4));
  EXPECT_EQ(Cp437ToUtf8(all), expected.substr(4));
  // A terminal shows 0x00 as a space.
  std::string shown;
  AppendCp437AsUtf8(std::string_view("a\0b\xE9\0", 5), &shown, ' ');
  EXPECT_EQ(shown, "a b\xCE\x98 ");
}

// Plain ASCII goes eight bytes at a time: every other byte, alone or after
// another, at every place of the eight, must come out as it does alone.
TEST(Cp437, OddCharactersConvertWhereverTheyFallAmongPlainOnes) {
  auto oneByOne = [](std::string_view cp437) {
    std::string utf8;
    for (char ch : cp437) {
      if (ch == '\0') {
        utf8.push_back(' ');
      } else {
        AppendUtf8(kCp437ToUnicode[static_cast<unsigned char>(ch)], &utf8);
      }
    }
    return utf8;
  };
  const std::string plain = "Plain text, 20 bytes";
  for (size_t at = 0; at < plain.size(); ++at) {
    for (int b = 0; b < 256; ++b) {
      std::string text = plain;
      text[at] = static_cast<char>(b);
      std::string out;
      AppendCp437AsUtf8(text, &out, ' ');
      ASSERT_EQ(out, oneByOne(text)) << "byte " << b << " at " << at;
    }
  }
  // A byte with its top bit set, then one below 0x20, 0x7F or 0x00 later in
  // the same eight.
  for (const char* pair : {"\xFF\x1F", "\x80\x7F", "\x82\x01", "\xE9\x7E"}) {
    for (size_t gap = 1; gap < 8; ++gap) {
      std::string text = plain;
      text[2] = pair[0];
      text[2 + gap] = pair[1];
      std::string out;
      AppendCp437AsUtf8(text, &out, ' ');
      EXPECT_EQ(out, oneByOne(text)) << static_cast<int>(static_cast<unsigned char>(pair[0])) << " gap " << gap;
    }
  }
}

TEST(Cp437, LiteralsConvertAtCompileTime) {
  constexpr std::string_view s = "Réf. [é]\x02n°"_cp437;
  EXPECT_EQ(s, std::string_view("R\x82" "f. [\x82]\x02n\xF8"));
  EXPECT_EQ("┌─╖"_cp437, std::string_view("\xDA\xC4\xB7"));
  EXPECT_EQ("·"_cp437, std::string_view("\xFA"));
}

TEST(Cp437, RefusesCharactersOutsideTheCodePage) {
  std::string out = "kept";
  size_t bad = 0;
  EXPECT_FALSE(Utf8ToCp437("ab€", &out, &bad));
  EXPECT_EQ(bad, 2u);
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(Utf8ToCp437("\xC3", &out));  // truncated sequence
}

TEST(Cp437, OnlyWellFormedUtf8IsDecoded) {
  struct Case {
    std::string_view utf8;
    bool wellFormed;
  };
  const Case cases[] = {
      {"A", true},
      {"\xC2\xA0", true},              // U+00A0, the smallest two-byte form
      {"\xE0\xA0\x80", true},          // U+0800
      {"\xF0\x90\x80\x80", true},      // U+10000
      {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
      {"\xC1\x81", false},              // "A" in two bytes
      {"\xC0\x80", false},              // NUL in two bytes
      {"\xE0\x81\x81", false},          // "A" in three bytes
      {"\xF0\x80\x81\x81", false},      // "A" in four bytes
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\x80", false},                  // a continuation byte alone
      {"\xF8\x88\x80\x80\x80", false},  // five bytes
      {"\xE2\x94", false},              // cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.wellFormed, IsUtf8(c.utf8)) << testing::PrintToString(std::string(c.utf8));
    size_t pos = 0;
    EXPECT_EQ(c.wellFormed, DecodeUtf8(c.utf8, &pos) >= 0);
  }
  std::string out;
  EXPECT_FALSE(Utf8ToCp437("\xC1\x81", &out));
}

}  // namespace
}  // namespace varnelle
