// A text of a record summary, held in the summary itself: a record field
// has at most 60 characters, and opening makes a summary per record, where
// an allocation per text would cost more than the rest of the work.
#ifndef VARNELLE_CATALOG_SUMMARY_TEXT_H_
#define VARNELLE_CATALOG_SUMMARY_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

#include "catalog/record.h"

namespace varnelle {

class SummaryText {
 public:
  static constexpr size_t kCapacity = kMaxFieldLength;

  // A longer text is cut: no field of a record is longer.
  SummaryText& operator=(std::string_view text) {
    size_ = static_cast<uint8_t>(text.size() < kCapacity ? text.size() : kCapacity);
    std::memcpy(text_, text.data(), size_);
    return *this;
  }

  operator std::string_view() const { return std::string_view(text_, size_); }
  operator std::string() const { return std::string(text_, size_); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return text_; }
  const char* begin() const { return text_; }
  const char* end() const { return text_ + size_; }
  char operator[](size_t i) const { return text_[i]; }
  std::string substr(size_t pos, size_t count = std::string::npos) const {
    return std::string(std::string_view(*this).substr(pos, count));
  }

  friend bool operator==(const SummaryText& a, const SummaryText& b) {
    return std::string_view(a) == std::string_view(b);
  }
  friend bool operator==(const SummaryText& a, std::string_view b) { return std::string_view(a) == b; }

 private:
  uint8_t size_ = 0;
  char text_[kCapacity];  // only the first size_ are the text
};

std::ostream& operator<<(std::ostream& out, const SummaryText& text);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_SUMMARY_TEXT_H_
