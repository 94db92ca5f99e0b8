// The text searches that read records (authors, every text field) run on
// the records' stored bytes: a record is never decoded. The bytes of many
// records are folded and searched at once; a place found counts only when
// it lies inside one text that the search looks at and that is stored as
// itself. The texts stored as codes (a compact reference, a requirement at
// its default) are tested on the text they stand for. What is found is
// exactly what FindText finds in the decoded record's texts.
#ifndef VARNELLE_SEARCH_STORED_TEXT_SEARCH_H_
#define VARNELLE_SEARCH_STORED_TEXT_SEARCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "search/selection.h"

namespace varnelle {

enum class StoredMatch : uint8_t {
  kUnreadable,  // data that DecodeRecord refuses
  kNotFound,
  kFound,
};

class StoredTextSearch {
 public:
  // kind: KindAuthors (the authors alone) or KindAllFields (the twelve
  // texts); term 1 of terms is looked for, as SearchText gives it.
  StoredTextSearch(SelectionKind kind, const SearchTerms& terms);

  // The bytes the next records lie in: a run of blocks read at once, or
  // one record's data. They must stay in place until the next call.
  void Look(std::span<const uint8_t> bytes);
  // The record whose data is bytes[offset, offset + size) of the last
  // Look; records asked for in file order go fastest.
  StoredMatch Test(size_t offset, size_t size);

 private:
  // Whether the place found at hit_ lies inside one of the texts in
  // literal (a bit per text, in the file's order).
  bool InLiteralText(const StoredTexts& texts, uint16_t literal) const;
  // FindText of the text in what a compact reference stands for, worked
  // out once per code.
  bool InCompactReference(std::string_view stored);
  // The first place of the folded text at or after from, else the end.
  size_t FindFrom(size_t from) const;

  std::string text_;    // as FindText is given it
  std::string folded_;  // A-Z folded; empty when nothing can be found
  bool allTexts_;
  std::array<bool, 4> inDefault_{};        // the requirements' default texts
  std::array<int8_t, 4 * 256> reference_;  // -1 while not worked out
  std::span<const uint8_t> bytes_;
  std::vector<uint8_t> foldedBytes_;
  // hit_ is the first place at or after from_.
  size_t from_ = 0;
  size_t hit_ = 0;
};

}  // namespace varnelle

#endif  // VARNELLE_SEARCH_STORED_TEXT_SEARCH_H_
