/*
 * Goes through the string_view conversion, so only the first size_ characters are written.
 */
#include "catalog/summary_text.h"

#include <ostream>

namespace varnelle {

std::ostream& operator<<(std::ostream& out, const SummaryText& text) { return out << std::string_view(text); }

}  // namespace varnelle
