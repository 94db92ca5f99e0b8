// String utilities on code-page-437 texts of at most 255 characters.
// Positions are 1-based; a start of 0 counts as 1. Case folding maps only
// A-Z to a-z: accented letters compare by their code values.
#ifndef VARNELLE_TEXT_STRINGS_H_
#define VARNELLE_TEXT_STRINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace varnelle {

// Concatenates texts into one.
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

std::string IntToStr(int32_t n);
std::string IntToStrWidth(int32_t n, int width);
void LowerCase(std::string* s);
void PadWith(std::string* s, char ch, int n);
void TrimLeft(std::string* s, char ch);
void TrimRight(std::string* s, char ch);
void AppendLimited(std::string* dst, std::string_view src, int n);
void CopyString(std::string* dst, std::string_view src);
std::string SubString(std::string_view s, int index, int count);
void DeleteText(std::string* s, int index, int count);
std::string PadRight(std::string_view s, int width);
std::string PadLeft(std::string_view s, int width);
void ReplaceChar(std::string* s, char oldCh, char newCh, int start, int count);
int FindText(std::string_view s, std::string_view pattern, int start);
int CompareText(std::string_view a, std::string_view b, int startA, int startB, int n);
int FindAny(std::string_view s, std::string_view chars, int start);
int SpanChars(std::string_view s, std::string_view chars, int start);
void NextWord(std::string* word, std::string_view s, std::string_view delims, int* pos);
void NextField(std::string* word, std::string_view s, std::string_view delims, int* pos);
// A decimal number of one to three digits and nothing else, or -1.
int SmallNumber(std::string_view text);

// A-Z to a-z only.
inline constexpr uint8_t FoldCase(uint8_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
// a-z to A-Z only.
inline constexpr uint8_t UpCase(uint8_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// CompareText of two whole texts: A-Z folded, then the shorter first;
// -1, 0 or 1. Inline, for the sorted lists that compare at every step.
inline int CompareFolded(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    uint8_t ca = FoldCase(static_cast<uint8_t>(a[i])), cb = FoldCase(static_cast<uint8_t>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace varnelle

#endif  // VARNELLE_TEXT_STRINGS_H_
