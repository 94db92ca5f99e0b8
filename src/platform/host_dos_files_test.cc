/*
 * Runs the DOS file layer against real directories on the host and checks both sides: the status
 * and data a DOS caller gets, and the files and names left on disk. A typical test builds a
 * scratch tree, hands its root over as the current directory, acts through DOS names, then looks
 * at the same tree with host calls. ReadAll and ListAll turn opens, reads and searches into
 * strings and lists that compare easily. Cases that would change the process itself, such as its
 * mounts, capabilities or current directory, run in a child process; the helpers for these return
 * the outcome as text for the parent to compare, or nothing, in which case the test is skipped.
 */
#include "platform/host_dos_files.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "support/capturing_printer.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

// A scratch directory tree, removed with everything in it at the end.
class TempTree {
 public:
  TempTree() {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char name[] = "/tmp/vdosXXXXXX";
    root_ = mkdtemp(name);
  }
  // Runs when the test body ends, also after a failed ASSERT or a skip. A test that takes
  // permissions away has to give them back before that, or the tree may not be removable.
  ~TempTree() { fs::remove_all(root_); }

  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // Replaces a file that is already there, but does not make missing parent directories; call
  // MakeDirectory first. The temporary stream closes at the end of the statement, so the content
  // is on the host when this returns.
  void Put(const std::string& relative, const std::string& content) const {
    std::ofstream(Path(relative), std::ios::binary) << content;
  }
  // A missing file reads as "", the same as an empty one, so tests that care about the difference
  // ask fs::exists as well.
  std::string Get(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void MakeDirectory(const std::string& relative) const { fs::create_directories(Path(relative)); }

 private:
  std::string root_;
};

// The default read-ahead suits tests that do not care about buffering; ReadAheadTest passes its
// own sizes.
HostDosFilesOptions In(const TempTree& tree, size_t read_ahead = 4096) {
  HostDosFilesOptions options;
  options.working_directory = tree.root();
  options.read_ahead = read_ahead;
  return options;
}

// The whole content of a DOS file, or "<status>" when it cannot be opened.
std::string ReadAll(DosFiles& dos, std::string_view name) {
  FileHandle h;
  DosStatus status = dos.Open(name, OpenMode::kRead, &h);
  // The number is the DOS status, so a missing file gives "<2>" and tests can keep contents and
  // failures in one expected string.
  if (status != dos::kOk) return "<" + std::to_string(status) + ">";
  // Room for 65536 bytes; a longer file would come back cut.
  std::string text(1 << 16, '\0');
  uint32_t done = 0;
  // The status is left out because a file shorter than the buffer ends in kReadPastEnd, which is
  // the normal case here; done says how much of the buffer counts.
  dos.Read(h, text.data(), static_cast<uint32_t>(text.size()), &done);
  dos.Close(h);
  text.resize(done);
  return text;
}

// Only the status of FindFirst is handed back, as it tells an empty directory (kNoMoreFiles) from
// one that cannot be searched (kPathNotFound). The loop stops at the first status other than kOk.
std::vector<std::string> ListAll(DosFiles& dos, std::string_view pattern, DosStatus* first_status) {
  std::vector<std::string> names;
  // The same FindData goes to FindFirst and to each FindNext, since it carries the search's place
  // as well as the name found.
  FindData found;
  *first_status = dos.FindFirst(pattern, &found);
  for (DosStatus s = *first_status; s == dos::kOk; s = dos.FindNext(&found)) names.push_back(found.name);
  return names;
}

TEST(HostToDosPathTest, GivesUpperCaseDosNames) {
  EXPECT_EQ(HostToDosPath("/home/ana/cat"), "C:\\HOME\\ANA\\CAT");
  EXPECT_EQ(HostToDosPath("/"), "C:\\");
  // The doubled slash counts as one and the trailing one goes. Only the plain letters are raised:
  // é stays as it is, in its code page 437 form.
  EXPECT_EQ(HostToDosPath("/tmp//café/"), "C:\\TMP\\CAFé"_cp437);
  // Each character without a code page 437 form becomes one underscore, so two kanji give two. A
  // backslash inside a host name becomes one too, as in DOS form it would read as a separator.
  EXPECT_EQ(HostToDosPath("/x/日本/a\\b"), "C:\\X\\__\\A_B");
  // The literal is split because "\xffb" would be read as a single hex escape that takes in the b.
  EXPECT_EQ(HostToDosPath("/x/\xff" "b"), "C:\\X\\_B") << "a byte that is no UTF-8";
}

TEST(HostDosFilesTest, CurrentDirectoryAndProgramAreInDosForm) {
  TempTree tree;
  HostDosFiles dos(In(tree));
  EXPECT_EQ(dos.CurrentDirectory(), HostToDosPath(tree.root()));
  // The root is /tmp/vdos plus six characters, so one step up is C:\TMP. The file need not exist
  // for its path to be expanded.
  EXPECT_EQ(dos.ExpandPath("..\\x.kat"), "C:\\TMP\\X.KAT");

  HostDosFiles from_process;
  EXPECT_EQ(from_process.CurrentDirectory(), HostToDosPath(fs::current_path().string()));
  EXPECT_EQ(from_process.ProgramPath(), HostToDosPath(fs::canonical("/proc/self/exe").string()));
  // Ties the test to a binary called platform_tests; building it under another name makes this
  // fail.
  EXPECT_TRUE(from_process.ProgramPath().ends_with("\\PLATFORM_TESTS"));
}

TEST(HostDosFilesTest, ChangesToAnExistingHostDirectoryOnly) {
  TempTree tree;
  tree.MakeDirectory("Sub/deeper");
  tree.Put("Sub/deeper/Inner.txt", "inner");
  HostDosFiles dos(In(tree));
  ASSERT_TRUE(dos.ChangeCurrentDirectory(tree.Path("Sub/deeper")));
  EXPECT_EQ(dos.CurrentDirectory(), HostToDosPath(tree.Path("Sub/deeper")));
  EXPECT_EQ(ReadAll(dos, "inner.txt"), "inner");
  EXPECT_EQ(ReadAll(dos, "..\\DEEPER\\INNER.TXT"), "inner");
  // One path is missing and the other is a regular file. Both must leave the current directory as
  // it was, not half changed.
  for (const std::string& refused : {tree.Path("none"), tree.Path("Sub/deeper/Inner.txt")}) {
    EXPECT_FALSE(dos.ChangeCurrentDirectory(refused)) << refused;
    EXPECT_EQ(dos.CurrentDirectory(), HostToDosPath(tree.Path("Sub/deeper"))) << refused;
  }
}

TEST(HostDosFilesTest, ResolvesNamesCaseInsensitivelyPreferringTheExactOne) {
  TempTree tree;
  // Both host files have the DOS name DATA.KAT. The exact match is the upper-case spelling,
  // whatever case the caller types, so "data.kat" opens the file that holds "upper".
  tree.Put("data.kat", "lower");
  tree.Put("DATA.KAT", "upper");
  tree.Put("Mixed.Kat", "mixed");
  tree.MakeDirectory("Sub/deeper");
  tree.Put("Sub/deeper/Inner.txt", "inner");
  tree.Put("café.kat", "accent");
  HostDosFiles dos(In(tree));
  std::string root = HostToDosPath(tree.root());
  // The content field holds either the text expected or "<status>": 2 for a missing file, 3 for a
  // bad directory on the way, 5 for a directory opened as a file, 152 for a drive other than C:.
  // In the table, substr(3) drops "C:\" to get a path without a drive, and the length 11 keeps the
  // NUL and the x after it in the name.
  struct Case {
    std::string name;
    std::string content;
  } cases[] = {
      {"data.kat", "upper"},
      {"Data.Kat", "upper"},
      {"MIXED.KAT", "mixed"},
      {"sub\\DEEPER\\inner.TXT", "inner"},
      {"sub/deeper/./../deeper/inner.txt", "inner"},
      {root + "\\SUB\\DEEPER\\INNER.TXT", "inner"},
      {"\\" + root.substr(3) + "\\mixed.kat", "mixed"},
      {std::string("CAFé.KAT"_cp437), "accent"},
      {"missing.kat", "<2>"},
      {"nodir\\x.kat", "<3>"},
      {"mixed.kat\\x.kat", "<3>"},
      {"sub", "<5>"},
      {"a:\\x.kat", "<152>"},
      {std::string("mixed.kat\0x", 11), "<3>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(dos, c.name), c.content) << c.name;
}

// Host names that differ only in case stand for one DOS name: the exact one
// wins, whichever the directory lists first, else the smallest; the search
// lists the file that opening the name reaches.
TEST(HostDosFilesTest, OfNamesThatDifferInCaseOneIsBothOpenedAndListed) {
  TempTree tree;
  // Whatever order the directory lists them in (the host's choice, not the
  // order they were made in), the same file is chosen: the exact name, else
  // the smallest of several pairs.
  tree.MakeDirectory("exact");
  // The three contents are 5, 7 and 6 bytes long, so a size from the search is enough to tell
  // which file was picked.
  tree.Put("exact/data.kat", "lower");
  tree.Put("exact/DATA.KAT", "exact!!");
  tree.Put("exact/Data.Kat", "mixed!");
  tree.MakeDirectory("none");
  const std::vector<std::string> stems = {"data", "info", "list", "note", "text", "word"};
  for (const std::string& stem : stems) {
    tree.Put("none/" + stem + ".kat", "lower");
    // Subtracting 32 raises an ASCII letter: 'd' is 100 and 'D' is 68, which gives "Data.Kat"
    // beside "data.kat". Neither is the exact DATA.KAT, and the capital sorts first in byte order,
    // so the file with "mixed!" has to win.
    tree.Put("none/" + std::string(1, static_cast<char>(stem[0] - 32)) + stem.substr(1) + ".Kat", "mixed!");
  }
  HostDosFiles dos(In(tree));
  EXPECT_EQ(ReadAll(dos, "exact\\data.kat"), "exact!!");
  for (const std::string& stem : stems) EXPECT_EQ(ReadAll(dos, "none\\" + stem + ".kat"), "mixed!") << stem;

  // The search lists the file that opening the name reaches.
  DosStatus status;
  for (const char* directory : {"exact", "none"}) {
    std::vector<std::string> names = ListAll(dos, std::string(directory) + "\\*.KAT", &status);
    // Three host files give one entry in "exact", and twelve give six in "none": a DOS name is
    // listed once, not once for each spelling.
    EXPECT_EQ(names.size(), std::string_view(directory) == "exact" ? 1u : stems.size()) << directory;
    for (const std::string& name : names) {
      FindData found;
      // A pattern without wildcards finds just that name, so its size can be held against the
      // content that opening the same name gives.
      ASSERT_EQ(dos.FindFirst(std::string(directory) + "\\" + name, &found), dos::kOk);
      EXPECT_EQ(found.size, ReadAll(dos, std::string(directory) + "\\" + name).size()) << directory << " " << name;
    }
  }
}

TEST(HostDosFilesTest, LinksLeadWhereTheyPointAndLoopsNowhere) {
  TempTree tree;
  tree.Put("REAL.KAT", "real");
  tree.Put("Mixed.Kat", "m");
  fs::create_symlink(tree.Path("REAL.KAT"), tree.Path("LINK.KAT"));
  fs::create_symlink(tree.Path("NOWHERE.KAT"), tree.Path("GONE.KAT"));
  // The link names itself, so following it can never end and the host reports an error instead of
  // a file.
  fs::create_symlink("loop", tree.Path("loop"));
  HostDosFiles dos(In(tree));
  DosStatus status;
  // The link to a real file is listed under its own name, while the dangling GONE.KAT is left out,
  // in line with the failed open below.
  EXPECT_EQ(ListAll(dos, "*.KAT", &status), (std::vector<std::string>{"LINK.KAT", "MIXED.KAT", "REAL.KAT"}));
  EXPECT_EQ(ReadAll(dos, "link.kat"), "real");
  EXPECT_EQ(ReadAll(dos, "gone.kat"), "<2>");
  EXPECT_EQ(ReadAll(dos, "loop"), "<3>");
  EXPECT_EQ(ReadAll(dos, "loop\\x.kat"), "<3>");
  EXPECT_EQ(ReadAll(dos, "gone.kat\\x.kat"), "<3>");
  // In these patterns the part before the last backslash is a loop, a dangling link, a regular
  // file or a missing directory. A search must report that as a bad path, not as a directory with
  // no matches.
  for (const char* pattern : {"loop\\*.kat", "gone.kat\\*.kat", "mixed.kat\\*.kat", "nodir\\deeper\\*.kat"}) {
    EXPECT_EQ(ListAll(dos, pattern, &status), std::vector<std::string>{}) << pattern;
    EXPECT_EQ(status, dos::kPathNotFound) << pattern;
  }
}

TEST(HostDosFilesTest, CreateMakesUpperCaseNamesOrReusesTheExistingFile) {
  TempTree tree;
  tree.Put("Old.Kat", "old content");
  HostDosFiles dos(In(tree));
  FileHandle h;
  uint32_t done;
  ASSERT_EQ(dos.Create("new.kat", &h), dos::kOk);
  ASSERT_EQ(dos.Write(h, "abc", 3, &done), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(tree.Get("NEW.KAT"), "abc");

  // Creating over a file that differs in case empties that file and keeps its host spelling. A
  // second file OLD.KAT would leave two host files for one DOS name.
  ASSERT_EQ(dos.Create("OLD.KAT", &h), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_TRUE(fs::exists(tree.Path("Old.Kat")));
  EXPECT_FALSE(fs::exists(tree.Path("OLD.KAT")));
  EXPECT_EQ(tree.Get("Old.Kat"), "");

  EXPECT_EQ(dos.HostPath("old.kat"), tree.Path("Old.Kat"));
  // A name not on disk yet maps to the upper-case path that Create would use; a name on another
  // drive has no host path and gives "".
  EXPECT_EQ(dos.HostPath("later.kat"), tree.Path("LATER.KAT"));
  EXPECT_EQ(dos.HostPath("a:\\old.kat"), "");

  EXPECT_EQ(dos.Create("nodir\\x.kat", &h), dos::kPathNotFound);
  EXPECT_EQ(dos.Create("b:\\x.kat", &h), dos::kDriveNotReady);
  // A failed create also sets the handle to -1, so the value from the earlier success cannot be
  // used by mistake.
  EXPECT_EQ(h, -1);
}

TEST(HostDosFilesTest, CreateNewRefusesEveryNameThatIsTakenAndFollowsNoLink) {
  TempTree tree;
  tree.Put("Old.Txt", "keep");
  tree.MakeDirectory("SUB");
  fs::create_symlink(tree.Path("ELSEWHERE.TXT"), tree.Path("LINK.TXT"));  // dangling
  HostDosFiles dos(In(tree));
  FileHandle h;
  uint32_t done;
  ASSERT_EQ(dos.CreateNew("new.txt", &h), dos::kOk);
  ASSERT_EQ(dos.Write(h, "abc", 3, &done), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(tree.Get("NEW.TXT"), "abc");

  // The names cover a file in another case, one made just above, a directory, and a link without a
  // target. The link counts as taken because the name itself exists, even though nothing is behind
  // it.
  for (const char* taken : {"OLD.TXT", "new.txt", "sub", "link.txt"}) {
    EXPECT_EQ(dos.CreateNew(taken, &h), dos::kFileExists) << taken;
    EXPECT_EQ(h, -1);
  }
  EXPECT_EQ(tree.Get("Old.Txt"), "keep");
  EXPECT_EQ(tree.Get("NEW.TXT"), "abc");
  // Had the create followed the link, the file would have appeared here, under a name the caller
  // never gave.
  EXPECT_FALSE(fs::exists(tree.Path("ELSEWHERE.TXT")));
  EXPECT_EQ(dos.CreateNew("nodir\\x.txt", &h), dos::kPathNotFound);
  EXPECT_EQ(dos.CreateNew("b:\\x.txt", &h), dos::kDriveNotReady);
}

TEST(HostDosFilesTest, DeleteRemovesFilesOnly) {
  TempTree tree;
  tree.Put("Old.Kat", "old content");
  tree.MakeDirectory("SUB");
  HostDosFiles dos(In(tree));
  EXPECT_EQ(dos.Delete("old.kat"), dos::kOk);
  EXPECT_FALSE(fs::exists(tree.Path("Old.Kat")));
  EXPECT_EQ(dos.Delete("old.kat"), dos::kFileNotFound);
  // A directory is refused with access denied and not with file not found, so the caller can tell
  // that the name is in use.
  EXPECT_EQ(dos.Delete("sub"), dos::kAccessDenied);
  EXPECT_TRUE(fs::is_directory(tree.Path("SUB")));
  EXPECT_EQ(dos.Delete("PRN"), dos::kAccessDenied);
  EXPECT_EQ(dos.Delete("b:\\x.kat"), dos::kDriveNotReady);
}

TEST(HostDosFilesTest, ANewLongNameIsCutTo8Dot3WhileTheHostsOwnLongNamesStay) {
  TempTree tree;
  tree.MakeDirectory("long.directory");
  tree.Put("LOGICIEL.KAT", "cut form");
  HostDosFiles dos(In(tree));
  std::string root = HostToDosPath(tree.root());
  // Only parts that are not on the host are cut. long.directory exists and keeps its full name,
  // while the new file goes from abcdefghijkl.docx to ABCDEFGH.DOC: eight characters, then three.
  EXPECT_EQ(dos.ExpandPath("long.directory\\abcdefghijkl.docx"), root + "\\LONG.DIRECTORY\\ABCDEFGH.DOC");
  // Neither directory exists here, so both are cut to eight characters. The trailing backslash
  // stays.
  EXPECT_EQ(dos.ExpandPath("nodirectory\\abcdefghijkl\\"), root + "\\NODIRECT\\ABCDEFGH\\");
  EXPECT_EQ(dos.ExpandPath("a:\\catalogues\\test.docx"), "A:\\CATALOGU\\TEST.DOC");

  FileHandle h;
  ASSERT_EQ(dos.Create("long.directory\\abcdefghijkl.docx", &h), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  // The file must land inside the long-named directory: cutting that part as well would have
  // pointed to LONG.DIR, which does not exist.
  EXPECT_TRUE(fs::exists(tree.Path("long.directory/ABCDEFGH.DOC")));
  DosStatus first;
  EXPECT_EQ(ListAll(dos, "long.directory\\*.*", &first), std::vector<std::string>{"ABCDEFGH.DOC"});
  // A long name whose 8.3 form exists opens that file, as on DOS.
  EXPECT_EQ(ReadAll(dos, "logiciels.kat"), "cut form");
}

TEST(HostDosFilesTest, FindListsOnlyDosNamesOfRegularFiles) {
  TempTree tree;
  // Besides plain names, the list has a base name over eight characters, a second dot, a space, a
  // four-letter extension and characters outside code page 437. None of those may show up in a
  // search, since a DOS program could not use such names.
  for (const char* name : {"data.kat", "DATA.KAT", "b.kat", "longname.kat", "toolongname.kat", "two.dots.kat",
                           "my cat.kat", "x.katx", "notes.txt", "café.kat", "日本.kat", "plain"}) {
    tree.Put(name, name);
  }
  // Eighteen bytes, against the eight of data.kat, so the size checked at the end shows which of
  // the two was listed.
  tree.Put("DATA.KAT", "the upper-case one");
  tree.MakeDirectory("dir.kat");
  tree.MakeDirectory("Sub");
  tree.Put("Sub/in.kat", "");
  HostDosFiles dos(In(tree));
  std::string root = HostToDosPath(tree.root());
  // A pattern without a dot matches only names without an extension, so "*" gives just PLAIN.
  // Directories are left out even when they match, like dir.kat. Wildcards work in the last part
  // only: "s*\*.kat" is a bad path although Sub exists.
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
    DosStatus status;
  } cases[] = {
      {"*.KAT", {"B.KAT", "CAFé.KAT"_cp437.data(), "DATA.KAT", "LONGNAME.KAT"}, dos::kOk},
      {root + "\\*.kat", {"B.KAT", "CAFé.KAT"_cp437.data(), "DATA.KAT", "LONGNAME.KAT"}, dos::kOk},
      {"?.*", {"B.KAT"}, dos::kOk},
      {"*", {"PLAIN"}, dos::kOk},
      {"sub\\*.kat", {"IN.KAT"}, dos::kOk},
      {"*.doc", {}, dos::kNoMoreFiles},
      {"nodir\\*.kat", {}, dos::kPathNotFound},
      {"s*\\*.kat", {}, dos::kPathNotFound},
      {"a:\\*.kat", {}, dos::kDriveNotReady},
  };
  for (const Case& c : cases) {
    DosStatus status;
    EXPECT_EQ(ListAll(dos, c.pattern, &status), c.names) << c.pattern;
    EXPECT_EQ(status, c.status) << c.pattern;
  }

  // Of two names that differ in case, the one listed is the one opened.
  FindData found;
  ASSERT_EQ(dos.FindFirst("DATA.*", &found), dos::kOk);
  EXPECT_EQ(found.size, 18u);
  EXPECT_EQ(ReadAll(dos, found.name), "the upper-case one");
  EXPECT_EQ(dos.FindNext(&found), dos::kNoMoreFiles);
  // Asking again after the end gives the same answer; a finished search neither restarts nor fails
  // in another way.
  EXPECT_EQ(dos.FindNext(&found), dos::kNoMoreFiles);
}

TEST(HostDosFilesTest, SearchesInProgressKeepTheirOwnPlace) {
  TempTree tree;
  for (const char* name : {"a.kat", "b.kat", "c.txt", "d.txt"}) tree.Put(name, "");
  HostDosFiles dos(In(tree));
  FindData kat, txt;
  ASSERT_EQ(dos.FindFirst("*.KAT", &kat), dos::kOk);
  ASSERT_EQ(dos.FindFirst("*.TXT", &txt), dos::kOk);
  // The two searches take turns. With one shared position, this step would go on with the *.TXT
  // search, which was started last.
  ASSERT_EQ(dos.FindNext(&kat), dos::kOk);
  ASSERT_EQ(dos.FindNext(&txt), dos::kOk);
  EXPECT_EQ(kat.name, "B.KAT");
  EXPECT_EQ(txt.name, "D.TXT");
}

TEST(HostDosFilesTest, AtMost250FilesAreOpenAtOnce) {
  TempTree tree;
  tree.Put("F.DAT", "x");
  HostDosFiles dos(In(tree));
  std::vector<FileHandle> handles(250);
  for (FileHandle& h : handles) ASSERT_EQ(dos.Open("F.DAT", OpenMode::kRead, &h), dos::kOk);
  // Counts the process's open descriptors. The iterator's own descriptor is in the count both
  // times, so it cancels out in the comparison.
  const auto descriptors = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  // Taken with all 250 files open, so an equal count after the refused open shows that no host
  // descriptor was left behind.
  const auto before = descriptors();
  FileHandle h;
  EXPECT_EQ(dos.Open("F.DAT", OpenMode::kRead, &h), dos::kTooManyOpenFiles);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(descriptors(), before) << "the refused file is closed again";
  // Closing a handle from the middle checks that any free slot can be used again, not just the
  // last one given.
  ASSERT_EQ(dos.Close(handles[100]), dos::kOk);
  ASSERT_EQ(dos.Open("F.DAT", OpenMode::kRead, &h), dos::kOk);
  EXPECT_EQ(h, handles[100]) << "the freed handle is given again";
}

TEST(HostDosFilesTest, AtMost16UnfinishedSearchesAreKept) {
  TempTree tree;
  tree.Put("A.KAT", "");
  tree.Put("B.KAT", "");
  HostDosFiles dos(In(tree));
  // One more than the limit: starting the 17th search drops the first. Its owner gets
  // kNoMoreFiles, as if the search had simply ended.
  std::vector<FindData> searches(17);
  for (FindData& found : searches) ASSERT_EQ(dos.FindFirst("*.KAT", &found), dos::kOk);
  EXPECT_EQ(dos.FindNext(&searches[0]), dos::kNoMoreFiles) << "the oldest is forgotten";
  for (size_t i = 1; i < searches.size(); ++i) {
    ASSERT_EQ(dos.FindNext(&searches[i]), dos::kOk) << i;
    // Each FindFirst took A.KAT, so the next step of every search still kept must give B.KAT.
    EXPECT_EQ(searches[i].name, "B.KAT") << i;
  }
}

// Files end at 4 GiB - 1 bytes, as on a DOS disk: nothing is written past
// that, and a larger host file has no size to give.
TEST(HostDosFilesTest, FilesEndBelowFourGibibytes) {
  TempTree tree;
  tree.Put("EDGE.DAT", "");
  tree.Put("HUGE.DAT", "");
  // Extends the file to 4294967306 bytes without writing data, so on most file systems it takes
  // almost no space.
  ASSERT_EQ(truncate(tree.Path("HUGE.DAT").c_str(), (off_t{1} << 32) + 10), 0);
  HostDosFiles dos(In(tree));
  FileHandle h;
  // Starting at 7 makes the later check for 0 mean something: FileSize has to clear the result
  // when it fails.
  uint32_t done = 0, size = 7;
  ASSERT_EQ(dos.Open("HUGE.DAT", OpenMode::kRead, &h), dos::kOk);
  EXPECT_EQ(dos.FileSize(h, &size), dos::kGeneralFailure);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  FindData found;
  ASSERT_EQ(dos.FindFirst("HUGE.DAT", &found), dos::kOk);
  // A search cannot fail over the size of one entry, so it reports the largest 32-bit value, where
  // FileSize gives an error.
  EXPECT_EQ(found.size, 0xFFFFFFFFu);

  ASSERT_EQ(dos.Open("EDGE.DAT", OpenMode::kReadWrite, &h), dos::kOk);
  // Two bytes below the limit: of the five written next, offsets 0xFFFFFFFD and 0xFFFFFFFE take A
  // and B, and the rest is refused. The count of 2 comes back along with kDiskFull, so the caller
  // knows what was kept.
  ASSERT_EQ(dos.Seek(h, 0xFFFFFFFD), dos::kOk);
  EXPECT_EQ(dos.Write(h, "ABCDE", 5, &done), dos::kDiskFull);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(dos.Write(h, "F", 1, &done), dos::kDiskFull);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(dos.FileSize(h, &size), dos::kOk);
  EXPECT_EQ(size, 0xFFFFFFFFu);
  char buffer[5];
  ASSERT_EQ(dos.Seek(h, 0xFFFFFFFD), dos::kOk);
  EXPECT_EQ(dos.Read(h, buffer, 5, &done), dos::kReadPastEnd);
  EXPECT_EQ(std::string(buffer, done), "AB");
  EXPECT_EQ(dos.Close(h), dos::kOk);
}

TEST(HostDosFilesTest, PositionsSizesAndTruncation) {
  TempTree tree;
  tree.Put("F.DAT", "0123456789");
  HostDosFiles dos(In(tree));
  FileHandle h;
  ASSERT_EQ(dos.Open("f.dat", OpenMode::kReadWrite, &h), dos::kOk);
  char buffer[16] = {};
  uint32_t done = 0, offset = 0, size = 0;

  // From 7 only three of the five bytes asked for are there. They are delivered together with
  // kReadPastEnd, and the position moves by three, to 10.
  ASSERT_EQ(dos.Seek(h, 7), dos::kOk);
  EXPECT_EQ(dos.Read(h, buffer, 5, &done), dos::kReadPastEnd);  // a short read at the end
  EXPECT_EQ(std::string(buffer, done), "789");
  EXPECT_EQ(dos.Tell(h, &offset), dos::kOk);
  EXPECT_EQ(offset, 10u);

  ASSERT_EQ(dos.Seek(h, 12), dos::kOk);  // past the end
  EXPECT_EQ(dos.Read(h, buffer, 1, &done), dos::kReadPastEnd);
  EXPECT_EQ(done, 0u);
  // Seeking past the end did not grow the file; this write does. Offsets 10 and 11 are filled with
  // zeros, AB goes to 12 and 13, and the size becomes 14.
  EXPECT_EQ(dos.Write(h, "AB", 2, &done), dos::kOk);
  EXPECT_EQ(dos.FileSize(h, &size), dos::kOk);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(tree.Get("F.DAT"), std::string("0123456789\0\0AB", 14));

  // Truncate takes no length: it cuts at the handle's current position, so the seek decides what
  // is kept.
  ASSERT_EQ(dos.Seek(h, 4), dos::kOk);
  EXPECT_EQ(dos.Truncate(h), dos::kOk);
  EXPECT_EQ(dos.Commit(h), dos::kOk);
  EXPECT_EQ(dos.FileSize(h, &size), dos::kOk);
  EXPECT_EQ(size, 4u);
  // The position is now the end of the file, yet asking for nothing is met in full and so is no
  // read past the end.
  EXPECT_EQ(dos.Read(h, buffer, 0, &done), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(tree.Get("F.DAT"), "0123");

  ASSERT_EQ(dos.Open("f.dat", OpenMode::kRead, &h), dos::kOk);
  EXPECT_EQ(dos.Write(h, "X", 1, &done), dos::kAccessDenied);
  EXPECT_EQ(dos.Truncate(h), dos::kAccessDenied);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(tree.Get("F.DAT"), "0123");
}

TEST(HostDosFilesTest, EveryOperationRefusesABadHandle) {
  TempTree tree;
  tree.Put("F.DAT", "x");
  HostDosFiles dos(In(tree));
  FileHandle closed;
  ASSERT_EQ(dos.Open("F.DAT", OpenMode::kReadWrite, &closed), dos::kOk);
  ASSERT_EQ(dos.Close(closed), dos::kOk);
  char byte;
  uint32_t n;
  // Each entry wraps one call so that the loop can try it with each bad handle. A new operation
  // that takes a handle belongs in this list.
  std::vector<std::function<DosStatus(FileHandle)>> operations = {
      [&](FileHandle h) { return dos.Close(h); },
      [&](FileHandle h) { return dos.Read(h, &byte, 1, &n); },
      [&](FileHandle h) { return dos.Write(h, "x", 1, &n); },
      [&](FileHandle h) { return dos.Seek(h, 0); },
      [&](FileHandle h) { return dos.Tell(h, &n); },
      [&](FileHandle h) { return dos.FileSize(h, &n); },
      [&](FileHandle h) { return dos.Truncate(h); },
      [&](FileHandle h) { return dos.Commit(h); },
  };
  // No file is open at this point, so a handle just closed, a negative one, small ones and one far
  // out of range must all be refused, without touching the file.
  for (FileHandle h : {closed, -1, 0, 4, 1000}) {
    for (size_t i = 0; i < operations.size(); ++i) {
      EXPECT_EQ(operations[i](h), dos::kInvalidHandle) << "operation " << i << " handle " << h;
    }
  }
  EXPECT_EQ(tree.Get("F.DAT"), "x");
}

// Print jobs that keep what they were sent.
HostDosFilesOptions Printing(const TempTree& tree, PrintedJobs& jobs) {
  HostDosFilesOptions options = In(tree);
  // The printer reports into jobs, which tests also change while it is in use. Declare jobs before
  // the HostDosFiles, so that it is destroyed after it.
  options.printer = std::make_unique<CapturingPrinter>(jobs);
  return options;
}

TEST(HostDosFilesTest, PrnSendsTextToThePrinterInUtf8) {
  TempTree tree;
  PrintedJobs jobs;
  HostDosFiles dos(Printing(tree, jobs));
  FileHandle h;
  uint32_t done = 0;
  ASSERT_EQ(dos.Open("prn", OpenMode::kReadWrite, &h), dos::kOk);
  std::string_view line = "Caf\x82 \xC4\xC4\r\n\f";
  EXPECT_EQ(dos.Write(h, line.data(), line.size(), &done), dos::kOk);
  // The count is in the caller's bytes, not in those sent on: these 10 bytes of code page 437
  // become 15 in UTF-8, as é takes two and each line character three.
  EXPECT_EQ(done, line.size());
  char byte;
  EXPECT_EQ(dos.Read(h, &byte, 1, &done), dos::kAccessDenied);
  // The job is only finished by closing the handle, not by a write or by the form feed in the
  // text.
  EXPECT_EQ(jobs.finished, 0);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(jobs.finished, 1);
  EXPECT_EQ(jobs.text, "Café ──\r\n\f");

  ASSERT_EQ(dos.Create("Prn:", &h), dos::kOk);
  EXPECT_EQ(dos.Write(h, "x", 1, &done), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(jobs.text, "Café ──\r\n\fx");
  EXPECT_EQ(dos.Open("PRN", OpenMode::kRead, &h), dos::kAccessDenied);
  // PRN is a device in either spelling, with or without the colon; no host file of that name may
  // appear in the current directory.
  EXPECT_TRUE(fs::is_empty(tree.root()));

  // The printer has no position or size; cutting and committing do nothing.
  ASSERT_EQ(dos.CreateNew("PRN", &h), dos::kOk);
  uint32_t offset = 7, size = 7;
  EXPECT_EQ(dos.Seek(h, 10), dos::kOk);
  EXPECT_EQ(dos.Tell(h, &offset), dos::kOk);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(dos.FileSize(h, &size), dos::kOk);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(dos.Truncate(h), dos::kOk);
  EXPECT_EQ(dos.Commit(h), dos::kOk);
  // A file written while a job is open goes to the file.
  FileHandle file;
  ASSERT_EQ(dos.Create("NOTE.TXT", &file), dos::kOk);
  EXPECT_EQ(dos.Write(file, "n", 1, &done), dos::kOk);
  EXPECT_EQ(dos.Write(h, "y", 1, &done), dos::kOk);
  EXPECT_EQ(dos.Close(file), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(jobs.finished, 3);
  EXPECT_EQ(jobs.text, "Café ──\r\n\fxy");
  EXPECT_EQ(tree.Get("NOTE.TXT"), "n");
}

TEST(HostDosFilesTest, PrinterFailuresBecomeStatuses) {
  TempTree tree;
  PrintedJobs jobs;
  HostDosFiles dos(Printing(tree, jobs));
  FileHandle h;
  uint32_t done = 0;
  jobs.available = false;
  EXPECT_EQ(dos.Open("PRN", OpenMode::kReadWrite, &h), dos::kDriveNotReady);
  jobs.available = true;
  jobs.refuse_writes = true;
  jobs.fail_finish = true;
  ASSERT_EQ(dos.Create("PRN", &h), dos::kOk);
  EXPECT_EQ(dos.Write(h, "x", 1, &done), dos::kWriteFault);
  EXPECT_EQ(done, 0u);
  // The failure to finish the job is reported, but the handle is given up all the same, so a
  // second Close finds it invalid.
  EXPECT_EQ(dos.Close(h), dos::kWriteFault);
  EXPECT_EQ(dos.Close(h), dos::kInvalidHandle);
}

// The parameter is the read-ahead size passed to In; results must be the same whatever it is.
class ReadAheadTest : public testing::TestWithParam<size_t> {};

TEST_P(ReadAheadTest, ReadsInAnyChunksGiveTheFileBack) {
  TempTree tree;
  std::string content;
  // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is 1
  // and byte 4096 is 16. Data taken from the wrong block would therefore show up in the
  // comparison.
  for (int i = 0; i < 20000; ++i) content += static_cast<char>(i * 7 + i / 251);
  tree.Put("BIG.DAT", content);
  HostDosFiles dos(In(tree, GetParam()));
  FileHandle h;
  ASSERT_EQ(dos.Open("BIG.DAT", OpenMode::kRead, &h), dos::kOk);
  std::string got;
  // Small, equal and larger requests than the read-ahead sizes follow each other, so reads start
  // in the middle of buffered data and run over its end. No entry may exceed the 5000 bytes of the
  // buffer below.
  const uint32_t chunks[] = {3, 1, 200, 4096, 5000, 17, 3};
  std::vector<char> buffer(5000);
  for (size_t i = 0; got.size() < content.size(); ++i) {
    uint32_t want = chunks[i % std::size(chunks)];
    uint32_t done = 0;
    DosStatus status = dos.Read(h, buffer.data(), want, &done);
    got.append(buffer.data(), done);
    // Only a read that comes up short reports the end. Two rounds of chunks take 18640 bytes and
    // the next three reads 204; the following one asks for 4096, gets the last 1156 and must give
    // kReadPastEnd.
    ASSERT_EQ(status, got.size() < content.size() || done == want ? dos::kOk : dos::kReadPastEnd);
  }
  EXPECT_EQ(got, content);
  uint32_t done = 7;
  EXPECT_EQ(dos.Read(h, buffer.data(), 5000, &done), dos::kReadPastEnd);
  EXPECT_EQ(done, 0u);
  dos.Close(h);
}

TEST_P(ReadAheadTest, WritesAndTruncationShowInLaterReads) {
  TempTree tree;
  tree.Put("F.DAT", std::string(10000, '.'));
  HostDosFiles dos(In(tree, GetParam()));
  FileHandle a, b;
  ASSERT_EQ(dos.Open("F.DAT", OpenMode::kReadWrite, &a), dos::kOk);
  ASSERT_EQ(dos.Open("F.DAT", OpenMode::kReadWrite, &b), dos::kOk);
  char buffer[8];
  uint32_t done;
  // Returns up to five bytes from the offset, fewer near the end of the file, and leaves the
  // handle's position behind them.
  auto read_at = [&](FileHandle h, uint32_t offset) {
    dos.Seek(h, offset);
    dos.Read(h, buffer, 5, &done);
    return std::string(buffer, done);
  };

  EXPECT_EQ(read_at(a, 100), ".....");
  // The write falls inside what a has just read, so a must not answer the next read from data
  // fetched before it.
  dos.Seek(a, 101);
  ASSERT_EQ(dos.Write(a, "XYZ", 3, &done), dos::kOk);
  EXPECT_EQ(read_at(a, 100), ".XYZ.");

  EXPECT_EQ(read_at(b, 200), ".....");  // b reads ahead over 200...
  dos.Seek(a, 202);
  ASSERT_EQ(dos.Write(a, "Q", 1, &done), dos::kOk);  // ...and a writes there
  EXPECT_EQ(read_at(b, 200), "..Q..");

  dos.Seek(a, 9998);
  dos.Truncate(a);
  // The cut was made through a, yet b must find the new end: from 9996 only two bytes are left.
  dos.Seek(b, 9996);
  EXPECT_EQ(dos.Read(b, buffer, 5, &done), dos::kReadPastEnd);
  EXPECT_EQ(done, 2u);
  dos.Seek(a, 9998);
  ASSERT_EQ(dos.Write(a, "END", 3, &done), dos::kOk);
  // The file has grown again to 10001 bytes, so b must also forget the end it met before. Asked
  // for five bytes from 9997, it gets four: one old dot and END.
  EXPECT_EQ(read_at(b, 9997), ".END");
  dos.Close(a);
  dos.Close(b);
}

// With 16, the five-byte reads fit in the buffer and the 200-byte ones do not; 4096 equals one of
// the chunks; 0 is the lower limit.
INSTANTIATE_TEST_SUITE_P(Sizes, ReadAheadTest, testing::Values(0, 16, 4096));

TEST(HostDosFilesTest, DiskFiguresComeFromTheFileSystemOfThePath) {
  TempTree tree;
  HostDosFiles dos(In(tree));
  struct statvfs vfs;
  ASSERT_EQ(statvfs(tree.root().c_str(), &vfs), 0);
  // f_blocks counts in units of f_frsize, not f_bsize, so that is the factor to use.
  int64_t size = static_cast<int64_t>(vfs.f_blocks) * static_cast<int64_t>(vfs.f_frsize);
  for (const char* path : {"", "NOT\\YET\\THERE.KAT", "..\\"}) {
    // The size is compared exactly, also for a path that does not exist yet. Free space is only
    // held within bounds, as other processes may change it between two calls.
    EXPECT_EQ(dos.DiskSize(path), size) << path;
    EXPECT_GE(dos.DiskFree(path), 0) << path;
    EXPECT_LE(dos.DiskFree(path), size) << path;
  }
  EXPECT_EQ(dos.DiskSize("A:\\"), -1);
  EXPECT_EQ(dos.DiskFree("D:\\X.KAT"), -1);
}

TEST(DiskBytesTest, MultipliesWithoutOverflow) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  // The largest count of 4096-byte blocks whose product still fits. One block more gives 2^63,
  // just over the maximum, and must be held at kMost instead of turning negative.
  constexpr uint64_t kFits = static_cast<uint64_t>(kMost) / 4096;
  struct Case {
    uint64_t blocks, block_size;
    int64_t bytes;
  } cases[] = {
      {1000, 4096, 4096000},  {0, 4096, 0},       {1000, 0, 0}, {kFits, 4096, static_cast<int64_t>(kFits * 4096)},
      {kFits + 1, 4096, kMost}, {~uint64_t{0}, 2, kMost},
  };
  for (const Case& c : cases) EXPECT_EQ(DiskBytes(c.blocks, c.block_size), c.bytes) << c.blocks << " x " << c.block_size;
}

// The same host error can mean different things by operation: EACCES is 5 when opening for reading
// but 150 when opening for writing, and EIO is 160, 161 or 162 for a write, a read or anything
// else. Error 0 stays 0, which is success.
TEST(DosStatusFromErrnoTest, MapsHostErrorsToDosStatuses) {
  using Op = HostOperation;
  struct Case {
    int error;
    Op operation;
    DosStatus status;
  } cases[] = {
      {EROFS, Op::kWrite, 150},          {EROFS, Op::kOpenForWriting, 150},
      {EACCES, Op::kOpenForWriting, 150}, {EPERM, Op::kWrite, 150},
      {EACCES, Op::kOpenForReading, 5},  {EPERM, Op::kOther, 5},
      {ENXIO, Op::kRead, 152},           {ENODEV, Op::kWrite, 152},
      {ENOMEDIUM, Op::kOpenForReading, 152},
      {EIO, Op::kWrite, 160},            {EIO, Op::kRead, 161},
      {EIO, Op::kOther, 162},            {EUCLEAN, Op::kRead, 162},
      {ENOSPC, Op::kWrite, 101},         {EDQUOT, Op::kWrite, 101},
      {EFBIG, Op::kWrite, 101},  // past the file size limit
      {ENOENT, Op::kOpenForReading, 2},  {ENOTDIR, Op::kOpenForReading, 3},
      {EBADF, Op::kRead, 6},             {EMFILE, Op::kOpenForReading, 4},
      {EISDIR, Op::kOpenForWriting, 5},  {0, Op::kRead, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosStatusFromErrno(c.error, c.operation), c.status) << "errno " << c.error;
  }
}

// Runs a scenario in a child process and gives its text, or nullopt when
// the scenario found that this host cannot set it up. The child leaves
// through exit, so that what it ran counts in the coverage figures.
std::optional<std::string> InChildProcess(const std::function<std::optional<std::string>()>& scenario) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::optional<std::string> text = scenario();
    // Exit code 3 is kept for "cannot be set up here". std::exit does not unwind the stack, so the
    // child's copy of the caller's TempTree is not destroyed and the directory stays for the
    // parent.
    if (!text) std::exit(3);
    ssize_t ignored = write(fds[1], text->data(), text->size());
    (void)ignored;
    std::exit(0);
  }
  // The parent has to close its own write end, or the read loop below would never see the end of
  // the pipe.
  close(fds[1]);
  std::string text;
  char buffer[256];
  // The pipe is drained before waiting for the child: a child blocked on a full pipe would not
  // exit, and each would wait for the other.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A crash must fail the comparison in the test and not pass for a host that lacks the means, so
  // it gives text and not nullopt.
  if (!WIFEXITED(status)) return "<the scenario ended by a signal>";
  if (WEXITSTATUS(status) == 3) return std::nullopt;
  return text;
}

// Runs a scenario in a child process with its own mount namespace, on a
// small tmpfs at dir; nullopt when this host cannot mount one.
std::optional<std::string> OnPrivateTmpfs(const std::string& dir, bool read_only,
                                          const std::function<void()>& prepare,
                                          const std::function<std::string()>& scenario) {
  return InChildProcess([&]() -> std::optional<std::string> {
    // A new namespace can still share mount events with the old one. Making all mounts private
    // first keeps the tmpfs out of the rest of the system, and it goes away with the child.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return std::nullopt;
    }
    // The files have to be written before the remount, as nothing can be added once the file
    // system is read-only.
    prepare();
    if (read_only && mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return std::nullopt;
    return scenario();
  });
}

// Runs a scenario in a child process that file permissions hold for: as
// root, without the capabilities that override them; nullopt when root
// cannot give them up here.
std::optional<std::string> WithoutPrivileges(const std::function<std::string()>& scenario) {
  return InChildProcess([&]() -> std::optional<std::string> {
    // An ordinary user is bound by file permissions already and has nothing to give up.
    if (geteuid() == 0) {
      __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
      __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
      if (syscall(SYS_capget, &header, data) != 0) return std::nullopt;
      // Both capabilities have numbers below 32, so their bits are in the first word. The others
      // stay as capget gave them, and the parent is not affected because this runs in the child.
      data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
      if (syscall(SYS_capset, &header, data) != 0) return std::nullopt;
    }
    return scenario();
  });
}

// What the host refuses for want of permission: reading gives access
// denied, writing gives write-protected, as on a DOS disk.
TEST(HostDosFilesTest, PermissionsTheHostEnforcesBecomeDosStatuses) {
  TempTree tree;
  tree.Put("SECRET.KAT", "s");
  tree.Put("RO.KAT", "r");
  tree.MakeDirectory("LOCKED");
  tree.Put("LOCKED/IN.KAT", "i");
  tree.MakeDirectory("UNSEARCHABLE");  // its names can be listed, not reached
  tree.Put("UNSEARCHABLE/X.KAT", "x");
  tree.MakeDirectory("FIXED");  // its files can be reached, not added or removed
  tree.Put("FIXED/F.KAT", "f");
  const std::pair<const char*, mode_t> modes[] = {
      {"SECRET.KAT", 0}, {"RO.KAT", 0444}, {"LOCKED", 0}, {"UNSEARCHABLE", 0444}, {"FIXED", 0555}};
  // Modes are set only after the whole tree is filled, since an ordinary user could not put files
  // into LOCKED afterwards.
  for (const auto& [name, mode] : modes) ASSERT_EQ(chmod(tree.Path(name).c_str(), mode), 0);
  std::optional<std::string> result = WithoutPrivileges([&] {
    HostDosFiles dos(In(tree));
    FileHandle h;
    DosStatus listed;
    ListAll(dos, "locked\\*.*", &listed);
    std::string out = "read " + ReadAll(dos, "secret.kat");
    out += " write " + std::to_string(dos.Open("ro.kat", OpenMode::kReadWrite, &h));
    out += " read-in " + ReadAll(dos, "locked\\in.kat");
    out += " create-in " + std::to_string(dos.Create("locked\\new.kat", &h));
    out += " list-in " + std::to_string(listed);
    out += " size-of-unreached " + std::to_string(dos.DiskSize("unsearchable\\x.kat"));
    out += " read-unreached " + ReadAll(dos, "unsearchable\\x.kat");
    // Deleting from a directory without write permission gives 5, while creating a file in the
    // same place gives 150.
    out += " delete " + std::to_string(dos.Delete("fixed\\f.kat"));
    out += " create " + std::to_string(dos.Create("fixed\\new.kat", &h));
    return out;
  });
  // Must come before the skip and the checks below: these look inside FIXED and LOCKED, and the
  // tree has to be removable at the end.
  for (const auto& [name, mode] : modes) chmod(tree.Path(name).c_str(), 0700);
  if (!result) GTEST_SKIP() << "root cannot give up its file capabilities here";
  EXPECT_EQ(*result,
            "read <5> write 150 read-in <5> create-in 150 list-in 5 size-of-unreached -1 read-unreached <5> "
            "delete 5 create 150");
  EXPECT_EQ(tree.Get("FIXED/F.KAT"), "f");
  EXPECT_FALSE(fs::exists(tree.Path("FIXED/NEW.KAT")));
  EXPECT_FALSE(fs::exists(tree.Path("LOCKED/NEW.KAT")));
}

// Without a directory given, the process's own is the current one, however
// long its path; when it has been removed, the root is.
TEST(HostDosFilesDeathTest, TheProcesssDirectoryIsTheCurrentOne) {
  // The statement runs in a child process, so its changes of directory do not reach the other
  // tests. It reports on stderr, which the pattern checks: the name has 15 characters and 25
  // levels add 201 each, 5040 in all. The word "deep" stands for a match, and the last field must
  // be the root C:\.
  EXPECT_EXIT(
      {
        char name[] = "/tmp/vcwdXXXXXX";
        if (mkdtemp(name) == nullptr || chdir(name) != 0) std::exit(3);
        std::string path = name;
        const std::string part(200, 'd');
        constexpr int kDepth = 25;  // past the 4096 bytes first asked for
        for (int i = 0; i < kDepth; ++i) {
          // Goes down one level at a time with relative names, because a full path of this length
          // would be too long for the host's calls.
          if (mkdir(part.c_str(), 0700) != 0 || chdir(part.c_str()) != 0) std::exit(3);
          path += "/" + part;
        }
        const std::string deep = HostDosFiles().CurrentDirectory();
        for (int i = 0; i < kDepth; ++i) {
          // Steps out of each level before removing it, until the process stands in the first
          // directory; removing that one leaves it without a valid current directory.
          if (chdir("..") != 0 || rmdir(part.c_str()) != 0) std::exit(3);
        }
        if (rmdir(name) != 0) std::exit(3);
        const std::string gone = HostDosFiles().CurrentDirectory();
        std::fprintf(stderr, "%zu %s %s.", path.size(), deep == HostToDosPath(path) ? "deep" : deep.c_str(),
                     gone.c_str());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^5040 deep C:\\\\\\.");
}

TEST(HostDosFilesTest, ReadOnlyFileSystemRefusesWritesAsWriteProtected) {
  TempTree tree;
  std::optional<std::string> result = OnPrivateTmpfs(
      tree.root(), true, [&] { tree.Put("DATA.KAT", "kept"); },
      [&] {
        HostDosFiles dos(In(tree));
        FileHandle h;
        std::string out = "create " + std::to_string(dos.Create("NEW.KAT", &h));
        out += " open-rw " + std::to_string(dos.Open("DATA.KAT", OpenMode::kReadWrite, &h));
        // Here the whole file system is read-only, so even a delete gives 150, unlike one refused
        // for want of permission.
        out += " delete " + std::to_string(dos.Delete("DATA.KAT"));
        out += " read " + ReadAll(dos, "DATA.KAT");
        return out;
      });
  if (!result) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(*result, "create 150 open-rw 150 delete 150 read kept");
}

TEST(HostDosFilesTest, FullDiskGivesDiskFullAfterAShortWrite) {
  TempTree tree;
  std::optional<std::string> result = OnPrivateTmpfs(
      tree.root(), false, [] {},
      [&] {
        HostDosFiles dos(In(tree));
        // Taken before anything is written, for a path whose directory does not exist; the answer
        // must still be that of the small tmpfs, 64 KiB or 65536 bytes.
        std::string out = "size " + std::to_string(dos.DiskSize("NEW\\X.KAT"));
        FileHandle h;
        dos.Create("BIG.DAT", &h);
        // 102400 bytes against 65536 of space: the first write must report how much went in
        // together with the full disk, and the one after it must store nothing.
        std::string block(100 * 1024, 'x');
        uint32_t done = 0;
        out += " write " + std::to_string(dos.Write(h, block.data(), block.size(), &done));
        out += " done " + std::to_string(done);
        DosStatus again = dos.Write(h, "y", 1, &done);
        out += " again " + std::to_string(again) + " " + std::to_string(done);
        out += " free " + std::to_string(dos.DiskFree("BIG.DAT"));
        dos.Close(h);
        return out;
      });
  if (!result) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(*result, "size 65536 write 101 done 65536 again 101 0 free 0");
}

}  // namespace
}  // namespace varnelle
