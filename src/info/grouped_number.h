// Byte counts as the information screen shows them: a comma between groups
// of three digits.
#ifndef VARNELLE_INFO_GROUPED_NUMBER_H_
#define VARNELLE_INFO_GROUPED_NUMBER_H_

#include <cstdint>
#include <string>

namespace varnelle {

// 1234567 gives "1,234,567"; 999 gives "999"; a negative count keeps its sign.
std::string GroupedNumber(int64_t n);

// part x 100 / whole, to the nearest whole number, halves going up; whole > 0.
int64_t RoundedPercent(int64_t part, int64_t whole);

}  // namespace varnelle

#endif  // VARNELLE_INFO_GROUPED_NUMBER_H_
