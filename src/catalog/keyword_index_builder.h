// The keyword index of a catalogue being opened, made in one go: the
// keywords are counted as the lists come, then sorted and chained once,
// instead of each finding its place in the chain as it comes.
#ifndef VARNELLE_CATALOG_KEYWORD_INDEX_BUILDER_H_
#define VARNELLE_CATALOG_KEYWORD_INDEX_BUILDER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/keyword_index.h"

namespace varnelle {

class KeywordIndexBuilder {
 public:
  // Starts from an empty index: whatever it held is released. expected:
  // about how many different keywords will come, to make room for them
  // at once.
  explicit KeywordIndexBuilder(KeywordIndex& index, size_t expected = 0);
  // The heap taken for nodes never handed to the index is given back.
  ~KeywordIndexBuilder();
  KeywordIndexBuilder(const KeywordIndexBuilder&) = delete;
  KeywordIndexBuilder& operator=(const KeywordIndexBuilder&) = delete;

  // As KeywordIndex::AddKeywordList: the same spellings kept, the same
  // counts, and each node accounted on the heap when its keyword is first
  // met (or met again after the heap could not hold it).
  void AddKeywordList(std::string_view list);
  // The same for a list after which kReadableAfterList bytes more can be
  // read, of whatever they hold, as the buffer of an opening gives one:
  // the list is read in whole words without a copy.
  static constexpr size_t kReadableAfterList = 24;
  void AddReadableKeywordList(std::string_view list);
  // Hands the nodes to the index, in order: the index AddKeywordList on
  // each list in turn would have made. Once only.
  void Finish();

 private:
  // A keyword met: its text with A-Z folded, in three words padded with
  // zeros and its length in the last byte. Counted low byte first; Finish
  // turns them high byte first, so that comparing them in turn is comparing
  // the texts as the index orders them. Its uses are counted here, away
  // from the node, which Finish gives them to.
  struct Seen {
    uint64_t folded[3];
    KeywordNode* node;
    uint32_t uses;
  };

  // A keyword of a list: 24 bytes can be read from its start.
  void AddKeyword(std::string_view word);
  // A keyword (1 to 20 characters) and its text in three words, low byte
  // first, zeros after it.
  void Count(const uint64_t (&words)[3], std::string_view word);
  // A keyword not met before, folded as Count keeps it; place: the empty
  // place its search ended on.
  void AddSeen(const uint64_t (&folded)[3], std::string_view word, size_t place);
  KeywordNode* NewNode(std::string_view word);
  void GrowPlaces();

  KeywordIndex& index_;
  std::vector<Seen> seen_;
  // Open addressing over seen_: 0 for an empty place, else the position in
  // seen_ plus one.
  std::vector<uint32_t> places_;
  // The nodes live in blocks made here, each twice the size of the one
  // before; the index takes them with the nodes. blockUsed_: of the last.
  std::vector<KeywordIndex::NodeBlock> blocks_;
  size_t blockUsed_ = 0;
  size_t firstBlockBytes_;
};

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_KEYWORD_INDEX_BUILDER_H_
