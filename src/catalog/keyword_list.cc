// Keyword lists as the record's keywords field holds them.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/keyword_index.h"
#include "text/strings.h"

namespace varnelle {
namespace {
constexpr char kNoBreakSpace = '\xFF';
constexpr size_t kMaxListLength = 60;
}  // namespace

int NormaliseKeywordList(std::string* list) {
  std::string work = *list;
  for (char& c : work) {
    if (c == kNoBreakSpace) c = ' ';
  }
  std::string result;
  // A first keyword is held to the same bound, so that the separator always
  // fits after the one before.
  const size_t limit = kMaxListLength - KeywordSeparator.size();
  size_t pos = 0;
  while (pos < work.size()) {
    while (pos < work.size() && (work[pos] == ' ' || work[pos] == ',')) ++pos;
    size_t end = work.find(',', pos);
    if (end == std::string::npos) end = work.size();
    std::string_view piece(work.data() + pos, end - pos);
    pos = end < work.size() ? end + 1 : end;
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (piece.empty()) continue;
    if (piece.size() > kMaxKeywordLength) return KeywordTooLong;
    if (piece.size() + result.size() > limit) return KeywordListTooLong;
    if (!result.empty()) result += KeywordSeparator;
    result += piece;
  }
  *list = std::move(result);
  return 0;
}

int FindKeywordInList(std::string_view list, std::string_view keyword) {
  int start = 1;
  for (;;) {
    int p = FindText(list, keyword, start);
    if (p == 0) return 0;
    size_t q = p + keyword.size();  // 1-based position just after the match
    bool startsItem = p == 1 || list[p - 2] == kNoBreakSpace;
    bool endsItem = q > list.size() || list[q - 1] == ',';
    if (startsItem && endsItem) return p;
    if (q > list.size()) return 0;
    start = static_cast<int>(q);
  }
}

std::vector<std::string_view> SplitKeywordList(std::string_view list) {
  std::vector<std::string_view> words;
  ForEachKeyword(list, [&words](std::string_view word) { words.push_back(word); });
  return words;
}

}  // namespace varnelle
