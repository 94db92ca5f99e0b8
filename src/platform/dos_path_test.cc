/*
 * Checks five string functions for DOS names through tables of inputs and expected results. They
 * complete a path from a current directory, cut a component to 8.3, split a path, judge a name and
 * match a wildcard. The calls pass only strings, so the tests share no state and may run in any
 * order. Where a loop drives the checks, the input is streamed into the assertion, so a failure
 * tells which row broke.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace varnelle {
namespace {

// A name on the current drive starts from the current directory, but one on another drive starts
// from that drive's root: "a:test" gives A:\TEST. Going up stops at the root, so four ".." from
// two levels down still give C:\X. A final separator is kept. Only a letter makes a drive: "[" is
// the character right after "Z" and catches a range check one too wide.
TEST(ExpandDosPathTest, CompletesAndNormalisesNames) {
  struct Case {
    const char* name;
    const char* expanded;
  } cases[] = {
      {"data.kat", "C:\\HOME\\ANA\\DATA.KAT"},
      {"", "C:\\HOME\\ANA"},
      {".", "C:\\HOME\\ANA"},
      {"C:", "C:\\HOME\\ANA"},
      {"c:sub\\x.kat", "C:\\HOME\\ANA\\SUB\\X.KAT"},
      {"\\cat\\x.kat", "C:\\CAT\\X.KAT"},
      {"..\\bob/x.kat", "C:\\HOME\\BOB\\X.KAT"},
      {"../../../../x", "C:\\X"},
      {"\\..\\x", "C:\\X"},
      {"C:\\A\\.\\B\\..\\C", "C:\\A\\C"},
      {"C:\\A\\..", "C:\\"},
      {"C:\\A\\\\B", "C:\\A\\B"},
      {"cata/", "C:\\HOME\\ANA\\CATA\\"},
      {"C:\\", "C:\\"},
      {"a:\\cata\\test.doc", "A:\\CATA\\TEST.DOC"},
      {"a:test", "A:\\TEST"},
      {"d:..", "D:\\"},
      {"1:x", "C:\\HOME\\ANA\\1:X"},
      {"[:x", "C:\\HOME\\ANA\\[:X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandDosPath(c.name, "C:\\HOME\\ANA"), c.expanded) << c.name;
  }
}

TEST(ExpandDosPathTest, ACurrentDirectoryWithoutADriveIsOnDriveC) {
  // Without a drive the whole current directory is dropped: "x" under "\X" gives C:\X, not C:\X\X.
  for (const char* current : {"", "C:", "\\X"}) {
    EXPECT_EQ(ExpandDosPath("x", current), "C:\\X") << current;
    EXPECT_EQ(ExpandDosPath("a:x", current), "A:\\X") << current;
  }
}

TEST(ExpandDosPathTest, UpperCasesOnlyPlainLetters) {
  EXPECT_EQ(ExpandDosPath("\\données.kat"_cp437, "C:\\"), "C:\\DONNéES.KAT"_cp437);
  EXPECT_EQ(ExpandDosPath("x", "C:\\"), "C:\\X");
  // The brace is the character right after "z", so this row guards the upper end of the letter
  // range.
  EXPECT_EQ(ExpandDosPath("{a}~z", "C:\\"), "C:\\{A}~Z");
}

// The extension starts at the first dot here: "A.TAR.GZ" has the name A and keeps TAR.
// SplitDosPath below cuts at the last dot instead.
TEST(CutToDosNameTest, CutsTheNameTo8AndTheExtensionTo3) {
  struct Case {
    const char* component;
    const char* cut;
  } cases[] = {
      {"TEST.KAT", "TEST.KAT"},
      {"ABCDEFGHIJKL", "ABCDEFGH"},
      {"ABCDEFGHIJKL.DOCX", "ABCDEFGH.DOC"},
      {"LOGICIELS.KAT", "LOGICIEL.KAT"},
      {"A.TAR.GZ", "A.TAR"},
      {"*.KAT", "*.KAT"},
      {"", ""},
      {"X.", "X."},
  };
  for (const Case& c : cases) EXPECT_EQ(CutToDosName(c.component), c.cut) << c.component;
}

// The separator stays with the directory and the dot with the extension, so the three parts joined
// give the path again. A dot inside a directory, as in C:\A.B\FILE, starts no extension.
TEST(SplitDosPathTest, CutsDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\CATA\\TEST.DOC", "C:\\CATA\\", "TEST", ".DOC"},
      {"C:\\CATA\\", "C:\\CATA\\", "", ""},
      {"C:\\A.B\\FILE", "C:\\A.B\\", "FILE", ""},
      {"C:TEST.KAT", "C:", "TEST", ".KAT"},
      {"NAME.TAR.GZ", "", "NAME.TAR", ".GZ"},
  };
  for (const Case& c : cases) {
    DosPathParts parts = SplitDosPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(IsValidDosNameTest, AcceptsOnlyEightDotThree) {
  struct Case {
    // A view, not a pointer: the row with a zero byte needs its length of 5, or the test would
    // stop at "NUL".
    std::string_view name;
    bool valid;
  } cases[] = {
      {"DATA.KAT", true},
      {"data.kat", true},
      {"README", true},
      {"ABCDEFGH.IJK", true},
      {"A_B-C~1.$$$", true},
      {"CAFé.KAT"_cp437, true},
      {"ABCDEFGHI.KAT", false},
      {"DATA.KATS", false},
      {"A.B.C", false},
      {"MY DATA.KAT", false},
      {"DATA.", false},
      {".KAT", false},
      {"", false},
      {".", false},
      {"..", false},
      {"A+B.KAT", false},
      {"A*.KAT", false},
      {"A\\B", false},
      {"TAB\tX", false},
      {"DEL\x7f.KAT", false},
      {std::string_view("NUL\0X", 5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDosName(c.name), c.valid) << c.name;
  }
}

TEST(MatchesDosPatternTest, FollowsDosWildcardRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.KAT", "DATA.KAT", true},
      {"*.kat", "data.Kat", true},
      {"*.KAT", "DATA.KA", false},
      {"*.KAT", "DATA", false},
      {"*.*", "DATA", true},
      {"*.*", "X.Y", true},
      {"*", "DATA", true},
      {"*", "DATA.KAT", false},
      {"D?TA.KAT", "DATA.KAT", true},
      {"DA??.KAT", "DA.KAT", true},
      {"D?.KAT", "DATA.KAT", false},
      {"D*X.KAT", "DATA.KAT", true},
      {"DATA.K*", "DATA.KAT", true},
      {"DATA.K*", "DATA", false},
      {"DATA.KAT", "DATA.KAT", true},
      {"DATA.KAT", "DATB.KAT", false},
      {"VERYLONGNAME.KAT", "VERYLONG.KAT", true},
      {"", "DATA", false},
      {"*.KAT", "TOOLONGNAME.KAT", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace varnelle
