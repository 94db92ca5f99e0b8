// The reference field: where a package was published. Magazine issues and
// bracketed numbers are stored as two-byte codes, the rest as typed.
#include <cstring>
#include <string>
#include <string_view>

#include "catalog/record.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {
namespace {

constexpr std::string_view kIssuePrefix = "Trimestra n°"_cp437;
constexpr std::string_view kShortIssuePrefix = "Trime";
constexpr std::string_view kSpecialIssue = "Trimestra Hors-Série"_cp437;
constexpr std::string_view kBracketPrefix = "Réf. ["_cp437;

constexpr char kIssueCode = '\x01';
constexpr char kSpecialIssueCode = '\x02';
constexpr char kBracketCode = '\x03';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutSpaces(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

}  // namespace

uint8_t ReferenceCode(std::string_view reference) {
  // "Trimestra n°" begins with "Trime" as well, so one test covers both.
  // Opening asks this of every reference kept as typed: the search for a
  // bracket goes through the library's, not a byte at a time.
  bool issue = reference.starts_with(kShortIssuePrefix);
  if (!issue && (reference.empty() || (std::memchr(reference.data(), '[', reference.size()) == nullptr &&
                                       std::memchr(reference.data(), ']', reference.size()) == nullptr))) {
    return 0;
  }
  size_t pos = 0;
  while (pos < reference.size() && !IsDigit(reference[pos])) ++pos;
  if (pos == reference.size()) return 0;
  int n = 0;
  for (; pos < reference.size() && IsDigit(reference[pos]); ++pos) {
    n = n * 10 + (reference[pos] - '0');
    if (n > 127) {
      n = 0;
      break;
    }
  }
  return static_cast<uint8_t>(issue ? 128 + n : n);
}

uint8_t StoredReferenceCode(std::string_view stored) {
  // Only the compact codes stand for another text; the rest is the text.
  // Read straight off the code, as opening does for every record: the
  // decoded prefixes hold no digit, so the number is the code's own byte
  // (0 past 127), and the special issue has none.
  if (stored.size() == 2 && (stored[0] == kIssueCode || stored[0] == kBracketCode)) {
    const uint8_t n = static_cast<uint8_t>(stored[1]) > 127 ? 0 : static_cast<uint8_t>(stored[1]);
    return static_cast<uint8_t>(stored[0] == kIssueCode ? 128 + n : n);
  }
  if (stored.size() == 2 && stored[0] == kSpecialIssueCode) return 0;
  return ReferenceCode(stored);
}

bool IsCompactReference(std::string_view stored) {
  return (stored.size() == 2 && (stored[0] == kIssueCode || stored[0] == kBracketCode)) ||
         ((stored.size() == 1 || stored.size() == 2) && stored[0] == kSpecialIssueCode);
}

std::string DecodeReference(std::string_view stored) {
  std::string text;
  if (!IsCompactReference(stored)) {
    text = stored;
  } else if (stored[0] != kSpecialIssueCode) {
    // The number right-aligned in four places: a byte has three digits at most.
    char number[4] = {' ', ' ', ' ', ' '};
    int n = static_cast<uint8_t>(stored[1]);
    int at = 3;
    do {
      number[at--] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    const bool issue = stored[0] == kIssueCode;
    text.reserve(kBracketPrefix.size() + kIssuePrefix.size() + 5);
    text.append(issue ? kIssuePrefix : kBracketPrefix).append(number, 4);
    if (!issue) text.push_back(']');
  } else {
    text = kSpecialIssue;
  }
  if (text.size() > kMaxFieldLength) text.resize(kMaxFieldLength);
  return text;
}

std::string EncodeReference(std::string_view reference) {
  uint8_t code = ReferenceCode(reference);
  std::string compact;
  if (code & 0x80) {
    compact = {kIssueCode, static_cast<char>(code - 128)};
  } else if (code != 0) {
    compact = {kBracketCode, static_cast<char>(code)};
  } else if (reference == kSpecialIssue) {
    return std::string(1, kSpecialIssueCode);
  }
  // A compact form that reads back as other text ("Trimestra n°300" as issue
  // 0, "Trime 12 rouge" as issue 12) would lose what the user typed.
  if (!compact.empty() && WithoutSpaces(DecodeReference(compact)) == WithoutSpaces(reference)) return compact;
  return std::string(reference);
}

}  // namespace varnelle
