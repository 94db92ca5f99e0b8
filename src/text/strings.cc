/*
 * Edits, searches and splits byte strings through 1-based positions. Starts and lengths arrive as
 * ints, are brought into range and become 0-based indices; the searches return a 1-based position,
 * or 0 for no match. Text search works on folded stack copies. The two list readers share one
 * scanner whose only state between calls is the caller's position, set to 1 to begin and returned
 * as 0 once the list is used up.
 */
#include "text/strings.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace varnelle {

namespace {

constexpr size_t kMaxLength = 255;

// A byte-sized length or position argument.
size_t ByteArg(int n) { return static_cast<size_t>(std::clamp(n, 0, static_cast<int>(kMaxLength))); }

// 1-based start; 0 (or less) counts as 1.
size_t StartArg(int start) { return static_cast<size_t>(std::max(start, 1)); }

// An empty set contains nothing, so without delimiters a word runs to the end of the text. Case is
// not folded here.
bool Contains(std::string_view chars, char c) { return chars.find(c) != std::string_view::npos; }

// Folded copy of at most 255 characters, kept on the stack.
struct Folded {
  // Only the first size bytes are set; the rest stay uninitialised and must not be read.
  std::array<uint8_t, kMaxLength> bytes;
  size_t size;
  explicit Folded(std::string_view s) : size(std::min(s.size(), kMaxLength)) {
    for (size_t i = 0; i < size; ++i) bytes[i] = FoldCase(static_cast<uint8_t>(s[i]));
  }
};

// With skipFirst, "a,,b" split at "," gives "a" and "b"; without it the empty field between them
// counts too. s must not view *word, which is cleared before s is read.
void ScanWord(std::string* word, std::string_view s, std::string_view delims, int* pos, bool skipFirst) {
  s = s.substr(0, std::min(s.size(), kMaxLength));
  // Past a delimiter in the last place, pos lies past the end.
  size_t i = StartArg(*pos);
  word->clear();
  if (s.empty() || i > s.size()) {
    *pos = 0;
    return;
  }
  --i;  // 0-based from here
  if (skipFirst) {
    while (i < s.size() && Contains(delims, s[i])) ++i;
    if (i == s.size()) {
      *pos = 0;
      return;
    }
  }
  size_t from = i;
  while (i < s.size() && !Contains(delims, s[i])) ++i;
  word->assign(s.substr(from, i - from));
  // The delimiter found lies at 1-based position i + 1; go just past it.
  *pos = i < s.size() ? static_cast<int>(i) + 2 : 0;
}

}  // namespace

std::string IntToStr(int32_t n) { return std::to_string(static_cast<int64_t>(n)); }

std::string IntToStrWidth(int32_t n, int width) { return PadLeft(IntToStr(n), width); }

void LowerCase(std::string* s) {
  for (char& c : *s) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
}

void PadWith(std::string* s, char ch, int n) {
  size_t target = ByteArg(n);
  if (s->size() < target) s->append(target - s->size(), ch);
}

// If the string holds nothing but ch, the search gives npos, and the minimum turns that into
// erasing it all.
void TrimLeft(std::string* s, char ch) { s->erase(0, std::min(s->find_first_not_of(ch), s->size())); }

void TrimRight(std::string* s, char ch) {
  size_t last = s->find_last_not_of(ch);
  s->erase(last == std::string::npos ? 0 : last + 1);
}

// n limits the length of the result, not of the addition: "ab" plus "xyz" with n 4 gives "abxy".
void AppendLimited(std::string* dst, std::string_view src, int n) {
  size_t limit = ByteArg(n);
  if (dst->size() < limit) dst->append(src.substr(0, limit - dst->size()));
}

void CopyString(std::string* dst, std::string_view src) { dst->assign(src.substr(0, std::min(src.size(), kMaxLength))); }

std::string SubString(std::string_view s, int index, int count) {
  size_t from = static_cast<size_t>(std::max(index, 1));
  if (count <= 0 || from > s.size()) return std::string();
  size_t n = std::min({static_cast<size_t>(count), s.size() - from + 1, kMaxLength});
  return std::string(s.substr(from - 1, n));
}

void DeleteText(std::string* s, int index, int count) {
  if (index < 1) {
    // Positions before the first use up part of the count: index 0 with count 3 turns "abcdef"
    // into "cdef". SubString keeps its full count instead.
    count -= 1 - index;
    index = 1;
  }
  if (count <= 0 || static_cast<size_t>(index) > s->size()) return;
  s->erase(static_cast<size_t>(index) - 1, static_cast<size_t>(count));
}

std::string PadRight(std::string_view s, int width) {
  std::string out(s.substr(0, std::min(s.size(), kMaxLength)));
  PadWith(&out, ' ', width);
  return out;
}

std::string PadLeft(std::string_view s, int width) {
  size_t target = ByteArg(width);
  std::string_view kept = s.substr(0, std::min(s.size(), kMaxLength));
  // Returning here keeps the unsigned subtraction below from wrapping.
  if (kept.size() >= target) return std::string(kept);
  std::string out(target - kept.size(), ' ');
  out.append(kept);
  return out;
}

void ReplaceChar(std::string* s, char oldCh, char newCh, int start, int count) {
  // Counts replacements made, not characters looked at.
  size_t left = ByteArg(count);
  for (size_t i = StartArg(start) - 1; i < s->size() && left > 0; ++i) {
    if ((*s)[i] == oldCh) {
      (*s)[i] = newCh;
      --left;
    }
  }
}

int FindText(std::string_view s, std::string_view pattern, int start) {
  Folded text(s), pat(pattern);
  // A pattern longer than the text must stop here, or lastStart would wrap round.
  if (pat.size == 0 || pat.size > text.size) return 0;
  size_t lastStart = text.size - pat.size + 1;
  size_t p = StartArg(start);
  while (p <= lastStart) {
    // The pattern's first character, then the rest.
    const void* hit = std::memchr(&text.bytes[p - 1], pat.bytes[0], lastStart - p + 1);
    if (hit == nullptr) return 0;
    p = static_cast<size_t>(static_cast<const uint8_t*>(hit) - text.bytes.data()) + 1;
    // The 1-based p is also the 0-based index of the character after the hit. For "bab" in "ABAB"
    // the hit is at p 2, and "ab" from index 2 matches the rest.
    if (std::memcmp(text.bytes.data() + p, pat.bytes.data() + 1, pat.size - 1) == 0) return static_cast<int>(p);
    ++p;
  }
  return 0;
}

int CompareText(std::string_view a, std::string_view b, int startA, int startB, int n) {
  size_t limit = ByteArg(n);
  auto part = [limit](std::string_view s, int start) {
    size_t from = StartArg(start) - 1;
    // A start past the end gives an empty part, where substr could throw.
    return from >= s.size() ? std::string_view() : s.substr(from, std::min(s.size() - from, limit));
  };
  return CompareFolded(part(a, startA), part(b, startB));
}

int FindAny(std::string_view s, std::string_view chars, int start) {
  if (chars.empty()) return 0;
  for (size_t i = StartArg(start) - 1; i < s.size(); ++i) {
    if (Contains(chars, s[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

int SpanChars(std::string_view s, std::string_view chars, int start) {
  if (chars.empty()) return 0;
  int n = 0;
  for (size_t i = StartArg(start) - 1; i < s.size() && Contains(chars, s[i]); ++i) ++n;
  return n;
}

void NextWord(std::string* word, std::string_view s, std::string_view delims, int* pos) {
  ScanWord(word, s, delims, pos, true);
}

void NextField(std::string* word, std::string_view s, std::string_view delims, int* pos) {
  ScanWord(word, s, delims, pos, false);
}

int SmallNumber(std::string_view text) {
  // Three digits at most keep n within 999, so it cannot overflow.
  if (text.empty() || text.size() > 3) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace varnelle
