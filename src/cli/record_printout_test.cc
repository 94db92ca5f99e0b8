#include "cli/record_printout.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace varnelle {
namespace {

TEST(RecordLine, FieldsBetweenTabsInUtf8) {
  struct Case {
    int slot;
    std::string title, reference;
    uint16_t category;
    std::string line;
  };
  const Case cases[] = {
      {7, std::string("Thème"_cp437), std::string("Réf. [  42]"_cp437), 0x040C, "7\tThème\tRéf. [  42]\tUtilitaires:  Virus\n"},
      // A damaged file: a zero byte shows as a space, an unknown category as nothing.
      {12345, std::string("a\0b", 3), "", 0x0999, "12345\ta b\t\t\n"},
      {1, "", "", 0, "1\t\t\t\n"},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    AppendRecordLine(c.slot, c.title, c.reference, c.category, &out);
    EXPECT_EQ(out, "kept" + c.line) << c.slot;
  }
}

}  // namespace
}  // namespace varnelle
