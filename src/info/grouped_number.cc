#include "info/grouped_number.h"

namespace varnelle {

std::string GroupedNumber(int64_t n) {
  // Unsigned, so that the most negative count has a magnitude too.
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return n < 0 ? "-" + out : out;
}

int64_t RoundedPercent(int64_t part, int64_t whole) {
  // Byte counts of a file stay far below the range where part x 200 would
  // overflow.
  return (part * 200 + whole) / (whole * 2);
}

}  // namespace varnelle
