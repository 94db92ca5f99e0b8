/*
 * Checks the string utilities mostly through tables of cases, each row holding the input, the
 * arguments and the wanted result. The rows gather at the edges: starts of 0 or past the end,
 * empty texts, counts of 0 and strings of exactly 255 characters. List splitting is tested by a
 * helper that repeats the calls until the position returns to 0 and records each step, so both the
 * words and the positions between them are compared.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <functional>

#include "text/cp437.h"

namespace varnelle {
namespace {

// A start of 5 misses "GRAM" in "Programme", since the only match begins at 4. The rows with \x82
// and \x90 show that an accented letter matches only its own byte, as folding leaves both as they
// are.
TEST(Strings, FindText) {
  struct Case {
    std::string_view s, pattern;
    int start, want;
  } cases[] = {
      {"Programme", "GRAM", 1, 4},  {"Programme", "GRAM", 0, 4},  {"Programme", "GRAM", 5, 0},
      {"Programme", "gram", 4, 4},  {"abc", "", 1, 0},            {"ab", "abc", 1, 0},
      {"abc", "abc", 1, 1},         {"abc", "c", 3, 3},           {"abc", "c", 4, 0},
      {"aab", "ab", 1, 2},          {"x\x82z", "\x82", 1, 2},     {"x\x90z", "\x82", 1, 0},
      {"ABAB", "bab", 1, 2},        {"", "a", 1, 0},              {"abc", "c", 300, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(c.s, c.pattern, c.start), c.want) << c.s << " / " << c.pattern << " from " << c.start;
  }
  // At the end of a full 255-character string.
  const std::string full = std::string(253, 'a') + "Bc";
  // The match is the very last byte, so the comparison of the pattern's remaining characters has
  // length zero.
  EXPECT_EQ(FindText(full, "c", 1), 255);
  EXPECT_EQ(FindText(full, "bC", 250), 254);
  // Each "a" before position 253 is a false start, so the search must go on one place after each
  // failure.
  EXPECT_EQ(FindText(full, "abc", 1), 253);
}

// The rows with \x82 and \x80 need bytes compared as unsigned: 0x82 is 130 and sorts after "e",
// which is 101. As signed values they would sort first.
TEST(Strings, CompareText) {
  struct Case {
    std::string_view a, b;
    // The limit n applies to each side after its start: "xabc" from 2 against "abd" is equal for n
    // 2 ("ab" and "ab") but lower for n 3 ("abc" and "abd").
    int startA, startB, n, want;
  } cases[] = {
      {"abc", "ABD", 1, 1, 255, -1}, {"abc", "ab", 1, 1, 255, 1}, {"abc", "ab", 1, 1, 2, 0},
      {"", "", 1, 1, 255, 0},        {"\x82", "e", 1, 1, 255, 1}, {"ABC", "abc", 1, 1, 255, 0},
      {"ab", "abc", 1, 1, 255, -1},  {"xabc", "abd", 2, 1, 2, 0}, {"xabc", "abd", 2, 1, 3, -1},
      {"abc", "abc", 4, 1, 255, -1}, {"abc", "", 9, 1, 255, 0},   {"abc", "abd", 0, 0, 255, -1},
      {"z", "\x80", 1, 1, 255, -1},  {"abc", "xyz", 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b, c.startA, c.startB, c.n), c.want)
        << c.a << " vs " << c.b << " " << c.startA << "," << c.startB << "," << c.n;
    // Swapping the operands reverses the order.
    EXPECT_EQ(CompareText(c.b, c.a, c.startB, c.startA, c.n), -c.want) << c.a << " vs " << c.b;
  }
}

TEST(Strings, InPlaceEdits) {
  using Edit = std::function<void(std::string*)>;
  struct Case {
    const char* name;
    std::string in;
    // Each lambda fixes the extra arguments, so functions with different parameters fit in one
    // table.
    Edit edit;
    std::string want;
  } cases[] = {
      {"TrimRight spaces", "abc   ", [](std::string* s) { TrimRight(s, ' '); }, "abc"},
      {"TrimRight none", " abc", [](std::string* s) { TrimRight(s, ' '); }, " abc"},
      {"TrimRight all", "   ", [](std::string* s) { TrimRight(s, ' '); }, ""},
      {"TrimLeft all", "   ", [](std::string* s) { TrimLeft(s, ' '); }, ""},
      {"TrimLeft some", "  ab ", [](std::string* s) { TrimLeft(s, ' '); }, "ab "},
      {"TrimLeft none", "ab  ", [](std::string* s) { TrimLeft(s, ' '); }, "ab  "},
      {"DeleteText index 0", "abcdef", [](std::string* s) { DeleteText(s, 0, 3); }, "cdef"},
      {"DeleteText index -1", "abcdef", [](std::string* s) { DeleteText(s, -1, 3); }, "bcdef"},
      {"DeleteText past end", "abcdef", [](std::string* s) { DeleteText(s, 5, 10); }, "abcd"},
      {"DeleteText index past end", "abc", [](std::string* s) { DeleteText(s, 4, 1); }, "abc"},
      {"DeleteText count 0", "abc", [](std::string* s) { DeleteText(s, 1, 0); }, "abc"},
      {"DeleteText count used up", "abc", [](std::string* s) { DeleteText(s, -2, 3); }, "abc"},
      {"DeleteText middle", "abcdef", [](std::string* s) { DeleteText(s, 2, 2); }, "adef"},
      {"AppendLimited cut", "ab", [](std::string* s) { AppendLimited(s, "xyz", 4); }, "abxy"},
      {"AppendLimited full", "abcd", [](std::string* s) { AppendLimited(s, "x", 4); }, "abcd"},
      {"AppendLimited fits", "ab", [](std::string* s) { AppendLimited(s, "x", 4); }, "abx"},
      {"PadWith dots", "ab", [](std::string* s) { PadWith(s, '\xFA', 5); }, "ab\xFA\xFA\xFA"},
      {"PadWith longer", "abcdef", [](std::string* s) { PadWith(s, '\xFA', 5); }, "abcdef"},
      {"ReplaceChar all", "a\xFF" "b\xFF", [](std::string* s) { ReplaceChar(s, '\xFF', ' ', 1, 255); }, "a b "},
      {"ReplaceChar count 0", "a\xFF" "b", [](std::string* s) { ReplaceChar(s, '\xFF', ' ', 1, 0); }, "a\xFF" "b"},
      {"ReplaceChar first one", "xaxax", [](std::string* s) { ReplaceChar(s, 'x', '-', 1, 1); }, "-axax"},
      {"ReplaceChar from 2, two", "xaxaxx", [](std::string* s) { ReplaceChar(s, 'x', '-', 2, 2); }, "xa-a-x"},
      {"ReplaceChar start 0", "xa", [](std::string* s) { ReplaceChar(s, 'x', '-', 0, 5); }, "-a"},
      {"LowerCase", std::string("ÉCOLE Été"_cp437), [](std::string* s) { LowerCase(s); }, std::string("École Été"_cp437)},
      {"CopyString", "old", [](std::string* s) { CopyString(s, "new text"); }, "new text"},
  };
  // Not const, because the edit changes the row's own input, which is then compared.
  for (Case& c : cases) {
    c.edit(&c.in);
    EXPECT_EQ(c.in, c.want) << c.name;
  }
}

// The calls run while the table is built, so a failure shows the two strings but not which call
// made them. Widths smaller than the text leave it whole: 1234 in width 2 stays "1234".
TEST(Strings, ResultsOfCutsAndPads) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {SubString("abcdef", 0, 2), "ab"},     {SubString("abcdef", 5, 10), "ef"}, {SubString("abc", 4, 1), ""},
      {SubString("abc", 1, 0), ""},          {SubString("abc", 2, -1), ""},      {SubString("abc", -5, 2), "ab"},
      {SubString("abc", 3, 1), "c"},         {PadRight("abc", 5), "abc  "},      {PadLeft("abc", 5), "  abc"},
      {PadRight("abcdef", 3), "abcdef"},     {PadLeft("abcdef", 3), "abcdef"},   {PadLeft("", 2), "  "},
      {IntToStr(-12), "-12"},                {IntToStr(0), "0"},                 {IntToStr(INT32_MIN), "-2147483648"},
      {IntToStrWidth(7, 3), "  7"},          {IntToStrWidth(1234, 2), "1234"},   {IntToStrWidth(-5, 4), "  -5"},
      {IntToStrWidth(12, 0), "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Strings, ResultsNeverExceed255Characters) {
  std::string s(250, 'a');
  PadWith(&s, '.', 300);
  EXPECT_EQ(s.size(), 255u);
  // The limit of 400 is clamped to 255, which the string already has, so nothing is added.
  AppendLimited(&s, "xyz", 400);
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(PadRight("ab", 1000).size(), 255u);
  EXPECT_EQ(PadLeft("ab", 1000).size(), 255u);
  EXPECT_EQ(IntToStrWidth(1, 999).size(), 255u);
  std::string dst;
  CopyString(&dst, std::string(300, 'b'));
  EXPECT_EQ(dst.size(), 255u);
  // Here the count and the text both allow 300 characters, so only the cap shortens the result.
  EXPECT_EQ(SubString(std::string(300, 'c'), 1, 300).size(), 255u);
}

TEST(Strings, FindAnyAndSpanChars) {
  const std::string_view digits = "0123456789";
  EXPECT_EQ(FindAny("no 12", digits, 1), 4);
  // Starting on a digit finds that digit itself: the start position is included in the search.
  EXPECT_EQ(FindAny("no 12", digits, 5), 5);
  EXPECT_EQ(FindAny("no 12", digits, 0), 4);
  EXPECT_EQ(FindAny("no 12", "", 1), 0);
  EXPECT_EQ(FindAny("none", digits, 1), 0);
  EXPECT_EQ(FindAny("12", digits, 3), 0);
  EXPECT_EQ(SpanChars("  12ab", " 0123456789", 1), 4);
  // The run must begin at the start position; digits further on do not count.
  EXPECT_EQ(SpanChars("x1", digits, 1), 0);
  EXPECT_EQ(SpanChars("12", digits, 1), 2);
  EXPECT_EQ(SpanChars("x12y", digits, 2), 2);
  EXPECT_EQ(SpanChars("12", "", 1), 0);
  EXPECT_EQ(SpanChars("12", digits, 3), 0);
}

// Walks a whole list the way the callers do: from pos 1 while pos is not 0.
std::vector<std::pair<std::string, int>> Walk(bool fields, std::string_view s, std::string_view delims) {
  std::vector<std::pair<std::string, int>> out;
  int pos = 1;
  // The bound of 300 stops a walk whose position never returns to 0, so it fails instead of
  // hanging. A text of 255 characters has at most 256 fields, so a correct walk is not cut.
  do {
    // Filled beforehand to show that each call replaces the word, even when it finds none.
    std::string word = "stale";
    (fields ? NextField : NextWord)(&word, s, delims, &pos);
    out.emplace_back(word, pos);
  } while (pos != 0 && out.size() < 300);
  return out;
}

TEST(Strings, NextWordAndNextField) {
  using Steps = std::vector<std::pair<std::string, int>>;
  struct Case {
    // True walks with NextField, false with NextWord.
    bool fields;
    // An owning string, because the last row builds its text from temporaries that a view would
    // outlive.
    std::string s;
    std::string_view delims;
    // Each pair is a word and the position after reading it. In "  un, deux" the comma is at 5, so
    // "un" comes with 6; the last word comes with 0.
    Steps want;
  } cases[] = {
      {false, "  un, deux", " ,", {{"un", 6}, {"deux", 0}}},
      {true, ",a", ",", {{"", 2}, {"a", 0}}},
      {true, "a,,b", ",", {{"a", 3}, {"", 4}, {"b", 0}}},
      {false, "a,,b", ",", {{"a", 3}, {"b", 0}}},
      {false, "", ",", {{"", 0}}},
      {false, " , ", " ,", {{"", 0}}},
      {true, "a,", ",", {{"a", 3}, {"", 0}}},
      {false, "one", "", {{"one", 0}}},
      // A delimiter in the last place of a full string: the walk still ends.
      {true, std::string(254, 'x') + ",", ",", {{std::string(254, 'x'), 256}, {"", 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.fields, c.s, c.delims), c.want) << c.s;

  // Called directly, since Walk starts at 1 and could not try other first positions.
  std::string word = "stale";
  int pos = 0;  // counts as 1
  NextWord(&word, "ab cd", " ", &pos);
  EXPECT_EQ(word, "ab");
  EXPECT_EQ(pos, 4);
  // Past the end of the five characters, so the word is emptied and the walk ends.
  pos = 9;
  NextWord(&word, "ab cd", " ", &pos);
  EXPECT_EQ(word, "");
  EXPECT_EQ(pos, 0);
}

}  // namespace
}  // namespace varnelle
