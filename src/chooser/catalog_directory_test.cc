#include "chooser/catalog_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_dos_files.h"

namespace varnelle {
namespace {

// A path of exactly n characters: "C:\" then components of 9 ("AAAAAAAA\").
std::string PathOfLength(size_t n, char last) {
  std::string path = "C:\\";
  while (path.size() + 9 < n) path += "AAAAAAAA\\";
  while (path.size() < n - 1) path += 'B';
  path += last;
  return path;
}

TEST(NormaliseDirectory, EndsInABackslashAndFallsBackToAParentWhenTooLong) {
  MemoryDosFiles dos;  // current directory C:\ .
  const std::string fits = PathOfLength(64, 'B');
  const std::string full = PathOfLength(65, '\\');
  struct Case {
    std::string typed;
    std::string normalised;
  } cases[] = {
      {"", "C:\\"},
      {"c:\\cat", "C:\\CAT\\"},
      {"C:\\CAT\\", "C:\\CAT\\"},
      {fits, fits + "\\"},                       // 65 with its backslash
      {full, full},                              // 65
      {fits + "B", fits.substr(0, fits.rfind('\\') + 1)},  // 66: the parent
      {PathOfLength(66, '\\'), PathOfLength(66, '\\').substr(0, PathOfLength(66, '\\').rfind('\\', 64) + 1)},
      // Cut at 67 with a backslash at 66: up once more.
      {PathOfLength(90, 'B'), PathOfLength(90, 'B').substr(0, PathOfLength(90, 'B').rfind('\\', 64) + 1)},
  };
  for (const Case& c : cases) {
    std::string normalised = NormaliseDirectory(dos, c.typed);
    EXPECT_EQ(normalised, c.normalised) << c.typed;
    EXPECT_LE(normalised.size(), 65u) << c.typed;
    EXPECT_EQ(normalised.back(), '\\') << c.typed;
  }
}

}  // namespace
}  // namespace varnelle
