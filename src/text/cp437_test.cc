#include "text/cp437.h"

#include <gtest/gtest.h>

namespace varnelle {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    std::string in(1, static_cast<char>(b)), back;
    ASSERT_TRUE(Utf8ToCp437(Cp437ToUtf8(in), &back)) << b;
    EXPECT_EQ(in, back) << b;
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

}  // namespace
}  // namespace varnelle
