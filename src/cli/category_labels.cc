/*
 * Converts the category texts once, in the constructor, into a flat array; a lookup is then
 * arithmetic on the code's high byte (group) and low byte (name), both counted from 1.
 */
#include "cli/category_labels.h"

#include "cli/cli_output.h"

namespace varnelle {

CategoryLabels::CategoryLabels() {
  const size_t groups = CategoryTable().size();
  labels_.reserve(groups * kNames);
  for (size_t group = 1; group <= groups; ++group) {
    for (size_t name = 1; name <= kNames; ++name) {
      labels_.push_back(ForTerminal(CategoryText(static_cast<uint16_t>(group << 8 | name))));
    }
  }
}

std::string_view CategoryLabels::Of(uint16_t code) const {
  const size_t group = code >> 8;
  const size_t name = code & 0xFF;
  if (group < 1 || group > labels_.size() / kNames || name < 1 || name > kNames) return {};
  // 0x0202 gives index kNames + 1.
  return labels_[(group - 1) * kNames + name - 1];
}

}  // namespace varnelle
