#include "cli/record_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/vkat_rig.h"

namespace varnelle {
namespace {

class RecordExportTest : public VkatTest {};

// A catalogue whose title and keywords hold a NUL byte, as a hostile file
// may: the tool itself writes the record, then the marks are turned to NUL.
TEST_F(RecordExportTest, ANulByteIsWrittenAsTheReplacementCharacterThatImportRefuses) {
  ASSERT_EQ(0, Run({"create", Path("A.KAT")})) << err_;
  ASSERT_EQ(0, Run({"add", Path("A.KAT"), "--title", "Nul#ici", "--keywords", "a#b"})) << err_;
  std::string bytes = Bytes("A.KAT");
  ASSERT_EQ(2, std::count(bytes.begin(), bytes.end(), '#'));
  std::replace(bytes.begin(), bytes.end(), '#', '\0');
  Write("A.KAT", bytes);

  const std::string fffd = "\xEF\xBF\xBD";
  for (std::string format : {"csv", "json"}) {
    ASSERT_EQ(0, Run({"export", Path("A.KAT"), "--format", format, "-o", Path("A." + format)})) << err_;
    const std::string written = Bytes("A." + format);
    EXPECT_EQ(std::string::npos, written.find('\0')) << format;
    EXPECT_EQ(std::string::npos, written.find("\\u0000")) << format;
    EXPECT_NE(std::string::npos, written.find("Nul" + fffd + "ici")) << format;
    EXPECT_NE(std::string::npos, written.find("a" + fffd + "b")) << format;

    ASSERT_EQ(0, Run({"create", Path("B" + format + ".KAT")})) << err_;
    EXPECT_NE(0, Run({"import", Path("B" + format + ".KAT"), "--format", format, Path("A." + format)}));
    EXPECT_NE(std::string::npos,
              err_.find("Le champ Titre contient un caractère qui n'existe pas dans la page de code 437 : "
                        "\"Nul?ici\"."))
        << err_;
  }
}

}  // namespace
}  // namespace varnelle
