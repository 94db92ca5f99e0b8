#include "search/stored_text_search.h"

#include <string.h>

#include <algorithm>

#include "catalog/record_fields.h"
#include "search/search_text.h"
#include "text/strings.h"

namespace varnelle {
namespace {

constexpr uint16_t Bit(int element) { return static_cast<uint16_t>(1u << (element - 1)); }
constexpr uint16_t kEveryText = (1u << kRecordTextCount) - 1;

}  // namespace

StoredTextSearch::StoredTextSearch(SelectionKind kind, const SearchTerms& terms)
    : text_(SearchText(terms)), allTexts_(kind == KindAllFields) {
  // No text of a record is longer than a field: a longer one is never found.
  if (text_.size() <= kMaxFieldLength) {
    folded_ = text_;
    LowerCase(&folded_);
  }
  for (size_t k = 0; k < inDefault_.size(); ++k) {
    inDefault_[k] = FindText(RequirementFields()[k].defaultText, text_, 1) != 0;
  }
  reference_.fill(-1);
}

void StoredTextSearch::Look(std::span<const uint8_t> bytes) {
  bytes_ = bytes;
  from_ = bytes.size() + 1;  // no place looked for yet
  foldedBytes_.resize(bytes.size());
  std::transform(bytes.begin(), bytes.end(), foldedBytes_.begin(), FoldCase);
}

StoredMatch StoredTextSearch::Test(size_t offset, size_t size) {
  StoredTexts texts;
  if (offset > bytes_.size() || size > bytes_.size() - offset ||
      !ScanStoredTexts(bytes_.subspan(offset, size), &texts)) {
    return StoredMatch::kUnreadable;
  }
  if (folded_.empty()) return StoredMatch::kNotFound;
  uint16_t literal = Bit(ElementAuthors);
  if (allTexts_) {
    literal = kEveryText;
    const std::string_view reference = texts[ElementReference - 1];
    if (IsCompactReference(reference)) {
      if (InCompactReference(reference)) return StoredMatch::kFound;
      literal &= static_cast<uint16_t>(~Bit(ElementReference));
    }
    for (size_t k = 0; k < inDefault_.size(); ++k) {
      const int element = ElementPublisher + static_cast<int>(k);
      if (texts[element - 1] != kDefaultMarker) continue;
      if (inDefault_[k]) return StoredMatch::kFound;
      literal &= static_cast<uint16_t>(~Bit(element));
    }
  }
  if (offset < from_ || offset > hit_) {
    from_ = offset;
    hit_ = FindFrom(offset);
  }
  // Every place in the record, until one lies inside a text searched.
  for (const size_t end = offset + size; hit_ + folded_.size() <= end; hit_ = FindFrom(from_)) {
    if (InLiteralText(texts, literal)) return StoredMatch::kFound;
    from_ = hit_ + 1;
  }
  return StoredMatch::kNotFound;
}

bool StoredTextSearch::InLiteralText(const StoredTexts& texts, uint16_t literal) const {
  for (size_t t = 0; t < texts.size(); ++t) {
    const size_t start = static_cast<size_t>(reinterpret_cast<const uint8_t*>(texts[t].data()) - bytes_.data());
    // The texts follow one another: a place before this one is on a length.
    if (hit_ < start) return false;
    const size_t end = start + texts[t].size();
    if (hit_ < end) return (literal & (1u << t)) != 0 && hit_ + folded_.size() <= end;
  }
  return false;
}

bool StoredTextSearch::InCompactReference(std::string_view stored) {
  // The code byte and the number: the special issue's one or two bytes all
  // stand for the same text.
  const size_t key = static_cast<size_t>(stored[0] & 3) * 256 +
                     (stored.size() == 2 ? static_cast<uint8_t>(stored[1]) : 0);
  int8_t& known = reference_[key];
  if (known < 0) known = FindText(DecodeReference(stored), text_, 1) != 0 ? 1 : 0;
  return known == 1;
}

size_t StoredTextSearch::FindFrom(size_t from) const {
  const void* at = memmem(foldedBytes_.data() + from, foldedBytes_.size() - from, folded_.data(), folded_.size());
  return at ? static_cast<size_t>(static_cast<const uint8_t*>(at) - foldedBytes_.data()) : foldedBytes_.size();
}

}  // namespace varnelle
