/*
 * Checks the text-only path functions against std::filesystem, whose answers are worked out at run
 * time rather than written down. Paths supplies the inputs for the normal and parent checks: a
 * path's normal form is compared first and then becomes the input of the parent check. The
 * absolute check has a short list of its own and needs a readable working directory.
 */
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace varnelle {
namespace {

namespace fs = std::filesystem;

// The paths std::filesystem has answers for: a table of the awkward ones,
// then many made at random from separators, dots and names.
std::vector<std::string> Paths() {
  std::vector<std::string> paths = {
      "", "/", "//", "///", ".", "..", "./", "../", "a", "a/", "a//", "/a", "//a", "/a/", "a/b", "a/./b",
      "a/../b", "a/b/..", "a/b/../", "a/..", "a/../", "../a", "../../a/..", "/..", "/../a", "/./", "/a/.",
      "a/.", "./a", "a/b/../../..", "/a/b/../../..", "/tmp/x.kat", "/tmp//x.kat/", "/tmp/./../x", "a/../..",
      "a/../../", "../a/../", "/...", "a/.../b", ".a/..b/b..",
  };
  const char* pieces[] = {"/", "//", ".", "..", "a", "bc", "..."};
  // The fixed seed gives the same paths on each run, so a failure can be reproduced.
  std::mt19937 random(437);
  for (int i = 0; i < 20000; ++i) {
    std::string path;
    const int count = static_cast<int>(random() % 8);
    // Pieces join with nothing between them, so ".." and "." make the name "...", and a count of 0
    // makes the empty path.
    for (int k = 0; k < count; ++k) path += pieces[random() % std::size(pieces)];
    paths.push_back(path);
  }
  return paths;
}

TEST(HostPath, NormalAndParentAsTheLibraryHasThem) {
  for (const std::string& path : Paths()) {
    const std::string normal = fs::path(path).lexically_normal().string();
    ASSERT_EQ(NormalHostPath(path), normal) << "\"" << path << "\"";
    // ParentHostPath expects single separators; a path of separators alone, such as "///", keeps
    // its run when normalized and is left out.
    if (normal.find("//") == std::string::npos) {
      ASSERT_EQ(ParentHostPath(normal), fs::path(normal).parent_path().string()) << "\"" << normal << "\"";
    }
  }
}

TEST(HostPath, AbsoluteAsTheLibraryHasIt) {
  for (const std::string path : {"/tmp/a.kat", "a.kat", "sub/../b.kat", "./", "//x"}) {
    std::string absolute;
    ASSERT_TRUE(AbsoluteHostPath(path, &absolute)) << path;
    EXPECT_EQ(absolute, fs::absolute(path).string()) << path;
  }
  std::string untouched = "kept";
  EXPECT_FALSE(AbsoluteHostPath("", &untouched));
  EXPECT_EQ(untouched, "kept");
}

}  // namespace
}  // namespace varnelle
