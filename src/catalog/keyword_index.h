// Keyword lists and the index of every distinct keyword of the open
// catalogue, with use counts and the first keyword of each letter.
#ifndef VARNELLE_CATALOG_KEYWORD_INDEX_H_
#define VARNELLE_CATALOG_KEYWORD_INDEX_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/heap.h"

namespace varnelle {

// "," followed by the no-break space 0xFF.
inline constexpr std::string_view KeywordSeparator{",\xFF", 2};
inline constexpr int KeywordListTooLong = 1001;
inline constexpr int KeywordTooLong = 1002;
inline constexpr size_t kMaxKeywordLength = 20;
// What of a list the index reads: the length of the field that holds it.
inline constexpr size_t kMaxKeywordListLength = 60;

// Rewrites the list in canonical form: 0, or a code with the list unchanged.
int NormaliseKeywordList(std::string* list);

// Position of the keyword as a whole item of the list (A-Z case ignored),
// 0 when absent.
int FindKeywordInList(std::string_view list, std::string_view keyword);

// The keywords of a list: the pieces between "," and 0xFF, empty pieces
// skipped, each taken as it stands.
std::vector<std::string_view> SplitKeywordList(std::string_view list);

// Calls visit with each keyword of the list, as SplitKeywordList gives them.
template <typename Visit>
void ForEachKeyword(std::string_view list, Visit&& visit) {
  size_t start = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] != KeywordSeparator[0] && list[i] != KeywordSeparator[1]) continue;
    if (i > start) visit(list.substr(start, i - start));
    start = i + 1;
  }
}

inline constexpr uint8_t kStickyUseCount = 255;

// A node is allocated with exactly the room its text needs.
struct KeywordNode {
  KeywordNode* next;
  KeywordNode* prev;
  uint8_t useCount;  // kStickyUseCount stands for that many or more and never changes again
  uint8_t length;
  char text[1];  // length characters follow

  std::string_view keyword() const { return std::string_view(text, length); }
};

// What a node of a keyword of that length takes, and is accounted with.
inline constexpr size_t KeywordNodeSize(size_t length) { return offsetof(KeywordNode, text) + length; }

class KeywordIndexBuilder;

class KeywordIndex {
 public:
  explicit KeywordIndex(Heap& heap) : heap_(heap) {}
  ~KeywordIndex() { ReleaseKeywordIndex(); }
  KeywordIndex(const KeywordIndex&) = delete;
  KeywordIndex& operator=(const KeywordIndex&) = delete;

  void UpdateKeywordIndex(std::string_view oldList, std::string_view newList);
  // The keywords of a new record's list: as UpdateKeywordIndex("", list).
  void AddKeywordList(std::string_view list);
  void AddKeyword(std::string_view word);
  void RemoveKeyword(std::string_view word);
  bool HasKeywords() const { return firstKeyword != nullptr; }
  // Forgets every node without releasing it (program start).
  void ClearKeywordIndex();
  void ReleaseKeywordIndex();

  KeywordNode* firstKeyword = nullptr;
  KeywordNode* lastKeyword = nullptr;
  std::array<KeywordNode*, 26> keywordsByLetter{};

 private:
  friend class KeywordIndexBuilder;

  // A block of nodes made together (KeywordIndexBuilder): its nodes are
  // accounted one by one, but the block goes back to the host whole.
  struct NodeBlock {
    std::unique_ptr<std::byte[]> bytes;
    size_t size;
  };

  void FreeNode(KeywordNode* node);
  // Takes over nodes made in blocks, given in the chain's order, into an
  // empty index.
  void Adopt(std::vector<KeywordNode*> sorted, std::vector<NodeBlock> blocks);

  Heap& heap_;
  // The nodes in the chain's order, to find a word's place without walking
  // the chain. Host memory, as the heap accounts only the nodes.
  std::vector<KeywordNode*> ordered_;
  std::vector<NodeBlock> blocks_;
};

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_KEYWORD_INDEX_H_
