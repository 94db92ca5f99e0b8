// The categories' texts as a record's line shows them, in UTF-8, made once
// for a long listing instead of once a line.
#ifndef VARNELLE_CLI_CATEGORY_LABELS_H_
#define VARNELLE_CLI_CATEGORY_LABELS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "catalog/record.h"

namespace varnelle {

class CategoryLabels {
 public:
  CategoryLabels();
  // ForTerminal(CategoryText(code)): empty for 0 or an unknown code.
  std::string_view Of(uint16_t code) const;

 private:
  static constexpr size_t kNames = std::tuple_size_v<decltype(CategoryGroup::names)>;
  std::vector<std::string> labels_;  // group by group, kNames each
};

}  // namespace varnelle

#endif  // VARNELLE_CLI_CATEGORY_LABELS_H_
