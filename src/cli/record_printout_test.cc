#include "cli/record_printout.h"

#include <gtest/gtest.h>

#include <string>

#include "support/printed_text.h"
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
  // Each line alone, and all of them one after another.
  std::string all;
  RecordLines together;
  for (const Case& c : cases) {
    RecordLines one;
    one.Add(c.slot, c.title, c.reference, c.category);
    EXPECT_EQ(PrintedText(one), c.line) << c.slot;
    together.Add(c.slot, c.title, c.reference, c.category);
    all += c.line;
  }
  EXPECT_EQ(PrintedText(together), all);
}

}  // namespace
}  // namespace varnelle
