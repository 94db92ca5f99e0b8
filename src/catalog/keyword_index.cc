// The index of the open catalogue's keywords: one node per distinct keyword,
// sorted, counted, with the first node of each initial letter at hand.
#include "catalog/keyword_index.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "text/strings.h"

namespace varnelle {
namespace {

// Keywords are at most 20 long: CompareText(a, b, 1, 1, 255) compares them
// whole.
int Compare(std::string_view a, std::string_view b) { return CompareFolded(a, b); }

// 0-25 for an initial letter A-Z (either case), -1 for any other character.
int LetterOf(std::string_view word) {
  uint8_t c = UpCase(static_cast<uint8_t>(word[0]));
  return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

bool SortsBefore(const KeywordNode* node, std::string_view word) { return Compare(node->keyword(), word) < 0; }

}  // namespace

void KeywordIndex::FreeNode(KeywordNode* node) {
  heap_.Give(KeywordNodeSize(node->length));
  const std::byte* at = reinterpret_cast<const std::byte*>(node);
  const std::less<const std::byte*> before;
  for (const NodeBlock& block : blocks_) {
    // Its block goes whole, with the index.
    if (!before(at, block.bytes.get()) && before(at, block.bytes.get() + block.size)) return;
  }
  node->~KeywordNode();
  ::operator delete(node);
}

void KeywordIndex::AddKeywordList(std::string_view list) {
  ForEachKeyword(list.substr(0, kMaxKeywordListLength), [this](std::string_view word) { AddKeyword(word); });
}

void KeywordIndex::UpdateKeywordIndex(std::string_view oldList, std::string_view newList) {
  std::string oldCopy(oldList.substr(0, kMaxKeywordListLength));
  std::string newCopy(newList.substr(0, kMaxKeywordListLength));
  for (std::string_view word : SplitKeywordList(oldCopy)) {
    int p = FindKeywordInList(newCopy, word);
    if (p > 0) {
      // Kept in both lists: neither removed nor added again.
      newCopy.erase(p - 1, word.size() + 1);
    } else {
      RemoveKeyword(word);
    }
  }
  for (std::string_view word : SplitKeywordList(newCopy)) AddKeyword(word);
}

void KeywordIndex::AddKeyword(std::string_view word) {
  word = word.substr(0, kMaxKeywordLength);
  if (word.empty()) return;
  int letter = LetterOf(word);
  // The first node that does not sort before the word: the chain is in
  // order, so it is where a walk along it would stop.
  auto place = std::lower_bound(ordered_.begin(), ordered_.end(), word, SortsBefore);
  KeywordNode* node = place == ordered_.end() ? nullptr : *place;
  if (node && Compare(node->keyword(), word) == 0) {
    if (node->useCount < kStickyUseCount) ++node->useCount;
    return;
  }

  // Memory is checked before every record addition; should it still run out,
  // the keyword goes unindexed rather than the program down.
  const size_t size = KeywordNodeSize(word.size());
  if (!heap_.Take(size)) return;
  KeywordNode* fresh = new (::operator new(size)) KeywordNode;
  fresh->useCount = 1;
  fresh->length = static_cast<uint8_t>(word.size());
  std::memcpy(fresh->text, word.data(), word.size());
  ordered_.insert(place, fresh);
  fresh->next = node;
  fresh->prev = node ? node->prev : lastKeyword;
  if (fresh->prev) {
    fresh->prev->next = fresh;
  } else {
    firstKeyword = fresh;
  }
  if (node) {
    node->prev = fresh;
  } else {
    lastKeyword = fresh;
  }

  if (letter >= 0 && (!keywordsByLetter[letter] ||
                      Compare(keywordsByLetter[letter]->keyword(), word) > 0)) {
    keywordsByLetter[letter] = fresh;
  }
}

void KeywordIndex::RemoveKeyword(std::string_view word) {
  word = word.substr(0, kMaxKeywordLength);
  if (word.empty()) return;
  int letter = LetterOf(word);
  auto place = std::lower_bound(ordered_.begin(), ordered_.end(), word, SortsBefore);
  if (place == ordered_.end() || Compare((*place)->keyword(), word) != 0) return;
  KeywordNode* node = *place;
  if (node->useCount != kStickyUseCount) --node->useCount;
  if (node->useCount > 0) return;
  ordered_.erase(place);

  if (node->prev) {
    node->prev->next = node->next;
  } else {
    firstKeyword = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    lastKeyword = node->prev;
  }
  if (letter >= 0 && keywordsByLetter[letter] == node) {
    KeywordNode* following = node->next;
    keywordsByLetter[letter] = following && LetterOf(following->keyword()) == letter ? following : nullptr;
  }
  FreeNode(node);
}

void KeywordIndex::ClearKeywordIndex() {
  ordered_.clear();
  firstKeyword = nullptr;
  lastKeyword = nullptr;
  keywordsByLetter.fill(nullptr);
}

void KeywordIndex::ReleaseKeywordIndex() {
  KeywordNode* node = firstKeyword;
  while (node) {
    KeywordNode* next = node->next;
    FreeNode(node);
    node = next;
  }
  ClearKeywordIndex();
  blocks_.clear();
}

void KeywordIndex::Adopt(std::vector<KeywordNode*> sorted, std::vector<NodeBlock> blocks) {
  KeywordNode* prev = nullptr;
  for (KeywordNode* node : sorted) {
    node->prev = prev;
    node->next = nullptr;
    if (prev) {
      prev->next = node;
    } else {
      firstKeyword = node;
    }
    // The first node of a letter is the least of them.
    const int letter = LetterOf(node->keyword());
    if (letter >= 0 && !keywordsByLetter[letter]) keywordsByLetter[letter] = node;
    prev = node;
  }
  lastKeyword = prev;
  ordered_ = std::move(sorted);
  for (NodeBlock& block : blocks) blocks_.push_back(std::move(block));
}

}  // namespace varnelle
