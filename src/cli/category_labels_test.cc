#include "cli/category_labels.h"

#include <gtest/gtest.h>

#include "cli/cli_output.h"

namespace varnelle {
namespace {

// Every code, known or not (a damaged file may hold any), reads as the
// category's text does when converted on its own.
TEST(CategoryLabels, EveryCodeReadsAsItsTextInUtf8) {
  const CategoryLabels labels;
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    ASSERT_EQ(labels.Of(static_cast<uint16_t>(code)), ForTerminal(CategoryText(static_cast<uint16_t>(code))))
        << code;
  }
  EXPECT_EQ(labels.Of(0x040C), "Utilitaires:  Virus");
  EXPECT_EQ(labels.Of(0x0202), "Education:  Géographie");
}

}  // namespace
}  // namespace varnelle
