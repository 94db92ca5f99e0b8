#include "platform/host_dos_files.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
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
    char name[] = "/tmp/vdosXXXXXX";
    root_ = mkdtemp(name);
  }
  ~TempTree() { fs::remove_all(root_); }

  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  void Put(const std::string& relative, const std::string& content) const {
    std::ofstream(Path(relative), std::ios::binary) << content;
  }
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
  if (status != dos::kOk) return "<" + std::to_string(status) + ">";
  std::string text(1 << 16, '\0');
  uint32_t done = 0;
  dos.Read(h, text.data(), static_cast<uint32_t>(text.size()), &done);
  dos.Close(h);
  text.resize(done);
  return text;
}

std::vector<std::string> ListAll(DosFiles& dos, std::string_view pattern, DosStatus* first_status) {
  std::vector<std::string> names;
  FindData found;
  *first_status = dos.FindFirst(pattern, &found);
  for (DosStatus s = *first_status; s == dos::kOk; s = dos.FindNext(&found)) names.push_back(found.name);
  return names;
}

TEST(HostToDosPathTest, GivesUpperCaseDosNames) {
  EXPECT_EQ(HostToDosPath("/home/ana/cat"), "C:\\HOME\\ANA\\CAT");
  EXPECT_EQ(HostToDosPath("/"), "C:\\");
  EXPECT_EQ(HostToDosPath("/tmp//café/"), "C:\\TMP\\CAFé"_cp437);
  EXPECT_EQ(HostToDosPath("/x/日本/a\\b"), "C:\\X\\__\\A_B");
}

TEST(HostDosFilesTest, CurrentDirectoryAndProgramAreInDosForm) {
  TempTree tree;
  HostDosFiles dos(In(tree));
  EXPECT_EQ(dos.CurrentDirectory(), HostToDosPath(tree.root()));
  EXPECT_EQ(dos.ExpandPath("..\\x.kat"), "C:\\TMP\\X.KAT");

  HostDosFiles from_process;
  EXPECT_EQ(from_process.CurrentDirectory(), HostToDosPath(fs::current_path().string()));
  EXPECT_EQ(from_process.ProgramPath(), HostToDosPath(fs::canonical("/proc/self/exe").string()));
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
  for (const std::string& refused : {tree.Path("none"), tree.Path("Sub/deeper/Inner.txt")}) {
    EXPECT_FALSE(dos.ChangeCurrentDirectory(refused)) << refused;
    EXPECT_EQ(dos.CurrentDirectory(), HostToDosPath(tree.Path("Sub/deeper"))) << refused;
  }
}

TEST(HostDosFilesTest, ResolvesNamesCaseInsensitivelyPreferringTheExactOne) {
  TempTree tree;
  tree.Put("data.kat", "lower");
  tree.Put("DATA.KAT", "upper");
  tree.Put("Mixed.Kat", "mixed");
  tree.MakeDirectory("Sub/deeper");
  tree.Put("Sub/deeper/Inner.txt", "inner");
  tree.Put("café.kat", "accent");
  HostDosFiles dos(In(tree));
  std::string root = HostToDosPath(tree.root());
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

  ASSERT_EQ(dos.Create("OLD.KAT", &h), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_TRUE(fs::exists(tree.Path("Old.Kat")));
  EXPECT_FALSE(fs::exists(tree.Path("OLD.KAT")));
  EXPECT_EQ(tree.Get("Old.Kat"), "");

  EXPECT_EQ(dos.HostPath("old.kat"), tree.Path("Old.Kat"));
  EXPECT_EQ(dos.HostPath("later.kat"), tree.Path("LATER.KAT"));
  EXPECT_EQ(dos.HostPath("a:\\old.kat"), "");

  EXPECT_EQ(dos.Create("nodir\\x.kat", &h), dos::kPathNotFound);
  EXPECT_EQ(dos.Create("b:\\x.kat", &h), dos::kDriveNotReady);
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

  for (const char* taken : {"OLD.TXT", "new.txt", "sub", "link.txt"}) {
    EXPECT_EQ(dos.CreateNew(taken, &h), dos::kFileExists) << taken;
    EXPECT_EQ(h, -1);
  }
  EXPECT_EQ(tree.Get("Old.Txt"), "keep");
  EXPECT_EQ(tree.Get("NEW.TXT"), "abc");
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
  EXPECT_EQ(dos.ExpandPath("long.directory\\abcdefghijkl.docx"), root + "\\LONG.DIRECTORY\\ABCDEFGH.DOC");
  EXPECT_EQ(dos.ExpandPath("nodirectory\\abcdefghijkl\\"), root + "\\NODIRECT\\ABCDEFGH\\");
  EXPECT_EQ(dos.ExpandPath("a:\\catalogues\\test.docx"), "A:\\CATALOGU\\TEST.DOC");

  FileHandle h;
  ASSERT_EQ(dos.Create("long.directory\\abcdefghijkl.docx", &h), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_TRUE(fs::exists(tree.Path("long.directory/ABCDEFGH.DOC")));
  DosStatus first;
  EXPECT_EQ(ListAll(dos, "long.directory\\*.*", &first), std::vector<std::string>{"ABCDEFGH.DOC"});
  // A long name whose 8.3 form exists opens that file, as on DOS.
  EXPECT_EQ(ReadAll(dos, "logiciels.kat"), "cut form");
}

TEST(HostDosFilesTest, FindListsOnlyDosNamesOfRegularFiles) {
  TempTree tree;
  for (const char* name : {"data.kat", "DATA.KAT", "b.kat", "longname.kat", "toolongname.kat", "two.dots.kat",
                           "my cat.kat", "x.katx", "notes.txt", "café.kat", "日本.kat", "plain"}) {
    tree.Put(name, name);
  }
  tree.Put("DATA.KAT", "the upper-case one");
  tree.MakeDirectory("dir.kat");
  tree.MakeDirectory("Sub");
  tree.Put("Sub/in.kat", "");
  HostDosFiles dos(In(tree));
  std::string root = HostToDosPath(tree.root());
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
  EXPECT_EQ(dos.FindNext(&found), dos::kNoMoreFiles);
}

TEST(HostDosFilesTest, SearchesInProgressKeepTheirOwnPlace) {
  TempTree tree;
  for (const char* name : {"a.kat", "b.kat", "c.txt", "d.txt"}) tree.Put(name, "");
  HostDosFiles dos(In(tree));
  FindData kat, txt;
  ASSERT_EQ(dos.FindFirst("*.KAT", &kat), dos::kOk);
  ASSERT_EQ(dos.FindFirst("*.TXT", &txt), dos::kOk);
  ASSERT_EQ(dos.FindNext(&kat), dos::kOk);
  ASSERT_EQ(dos.FindNext(&txt), dos::kOk);
  EXPECT_EQ(kat.name, "B.KAT");
  EXPECT_EQ(txt.name, "D.TXT");
}

TEST(HostDosFilesTest, PositionsSizesAndTruncation) {
  TempTree tree;
  tree.Put("F.DAT", "0123456789");
  HostDosFiles dos(In(tree));
  FileHandle h;
  ASSERT_EQ(dos.Open("f.dat", OpenMode::kReadWrite, &h), dos::kOk);
  char buffer[16] = {};
  uint32_t done = 0, offset = 0, size = 0;

  ASSERT_EQ(dos.Seek(h, 7), dos::kOk);
  EXPECT_EQ(dos.Read(h, buffer, 5, &done), dos::kReadPastEnd);  // a short read at the end
  EXPECT_EQ(std::string(buffer, done), "789");
  EXPECT_EQ(dos.Tell(h, &offset), dos::kOk);
  EXPECT_EQ(offset, 10u);

  ASSERT_EQ(dos.Seek(h, 12), dos::kOk);  // past the end
  EXPECT_EQ(dos.Read(h, buffer, 1, &done), dos::kReadPastEnd);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(dos.Write(h, "AB", 2, &done), dos::kOk);
  EXPECT_EQ(dos.FileSize(h, &size), dos::kOk);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(tree.Get("F.DAT"), std::string("0123456789\0\0AB", 14));

  ASSERT_EQ(dos.Seek(h, 4), dos::kOk);
  EXPECT_EQ(dos.Truncate(h), dos::kOk);
  EXPECT_EQ(dos.Commit(h), dos::kOk);
  EXPECT_EQ(dos.FileSize(h, &size), dos::kOk);
  EXPECT_EQ(size, 4u);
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
  EXPECT_EQ(done, line.size());
  char byte;
  EXPECT_EQ(dos.Read(h, &byte, 1, &done), dos::kAccessDenied);
  EXPECT_EQ(jobs.finished, 0);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(jobs.finished, 1);
  EXPECT_EQ(jobs.text, "Café ──\r\n\f");

  ASSERT_EQ(dos.Create("Prn:", &h), dos::kOk);
  EXPECT_EQ(dos.Write(h, "x", 1, &done), dos::kOk);
  EXPECT_EQ(dos.Close(h), dos::kOk);
  EXPECT_EQ(jobs.text, "Café ──\r\n\fx");
  EXPECT_EQ(dos.Open("PRN", OpenMode::kRead, &h), dos::kAccessDenied);
  EXPECT_TRUE(fs::is_empty(tree.root()));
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
  EXPECT_EQ(dos.Close(h), dos::kWriteFault);
  EXPECT_EQ(dos.Close(h), dos::kInvalidHandle);
}

class ReadAheadTest : public testing::TestWithParam<size_t> {};

TEST_P(ReadAheadTest, ReadsInAnyChunksGiveTheFileBack) {
  TempTree tree;
  std::string content;
  for (int i = 0; i < 20000; ++i) content += static_cast<char>(i * 7 + i / 251);
  tree.Put("BIG.DAT", content);
  HostDosFiles dos(In(tree, GetParam()));
  FileHandle h;
  ASSERT_EQ(dos.Open("BIG.DAT", OpenMode::kRead, &h), dos::kOk);
  std::string got;
  const uint32_t chunks[] = {3, 1, 200, 4096, 5000, 17, 3};
  std::vector<char> buffer(5000);
  for (size_t i = 0; got.size() < content.size(); ++i) {
    uint32_t want = chunks[i % std::size(chunks)];
    uint32_t done = 0;
    DosStatus status = dos.Read(h, buffer.data(), want, &done);
    got.append(buffer.data(), done);
    ASSERT_EQ(status, got.size() < content.size() || done == want ? dos::kOk : dos::kReadPastEnd);
  }
  EXPECT_EQ(got, content);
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
  auto read_at = [&](FileHandle h, uint32_t offset) {
    dos.Seek(h, offset);
    dos.Read(h, buffer, 5, &done);
    return std::string(buffer, done);
  };

  EXPECT_EQ(read_at(a, 100), ".....");
  dos.Seek(a, 101);
  ASSERT_EQ(dos.Write(a, "XYZ", 3, &done), dos::kOk);
  EXPECT_EQ(read_at(a, 100), ".XYZ.");

  EXPECT_EQ(read_at(b, 200), ".....");  // b reads ahead over 200...
  dos.Seek(a, 202);
  ASSERT_EQ(dos.Write(a, "Q", 1, &done), dos::kOk);  // ...and a writes there
  EXPECT_EQ(read_at(b, 200), "..Q..");

  dos.Seek(a, 9998);
  dos.Truncate(a);
  dos.Seek(b, 9996);
  EXPECT_EQ(dos.Read(b, buffer, 5, &done), dos::kReadPastEnd);
  EXPECT_EQ(done, 2u);
  dos.Seek(a, 9998);
  ASSERT_EQ(dos.Write(a, "END", 3, &done), dos::kOk);
  EXPECT_EQ(read_at(b, 9997), ".END");
  dos.Close(a);
  dos.Close(b);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadAheadTest, testing::Values(0, 16, 4096));

TEST(HostDosFilesTest, DiskFiguresComeFromTheFileSystemOfThePath) {
  TempTree tree;
  HostDosFiles dos(In(tree));
  struct statvfs vfs;
  ASSERT_EQ(statvfs(tree.root().c_str(), &vfs), 0);
  int64_t size = static_cast<int64_t>(vfs.f_blocks) * static_cast<int64_t>(vfs.f_frsize);
  for (const char* path : {"", "NOT\\YET\\THERE.KAT", "..\\"}) {
    EXPECT_EQ(dos.DiskSize(path), size) << path;
    EXPECT_GE(dos.DiskFree(path), 0) << path;
    EXPECT_LE(dos.DiskFree(path), size) << path;
  }
  EXPECT_EQ(dos.DiskSize("A:\\"), -1);
  EXPECT_EQ(dos.DiskFree("D:\\X.KAT"), -1);
}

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
      {EISDIR, Op::kOpenForWriting, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosStatusFromErrno(c.error, c.operation), c.status) << "errno " << c.error;
  }
}

// Runs a scenario in a child process with its own mount namespace, on a
// small tmpfs at dir; gives the scenario's text, or nullopt when this host
// cannot mount one.
std::optional<std::string> OnPrivateTmpfs(const std::string& dir, bool read_only,
                                          const std::function<void()>& prepare,
                                          const std::function<std::string()>& scenario) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
      _exit(3);
    }
    prepare();
    if (read_only && mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(3);
    std::string text = scenario();
    ssize_t ignored = write(fds[1], text.data(), text.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return std::nullopt;
  return text;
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
        out += " read " + ReadAll(dos, "DATA.KAT");
        return out;
      });
  if (!result) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(*result, "create 150 open-rw 150 read kept");
}

TEST(HostDosFilesTest, FullDiskGivesDiskFullAfterAShortWrite) {
  TempTree tree;
  std::optional<std::string> result = OnPrivateTmpfs(
      tree.root(), false, [] {},
      [&] {
        HostDosFiles dos(In(tree));
        std::string out = "size " + std::to_string(dos.DiskSize("NEW\\X.KAT"));
        FileHandle h;
        dos.Create("BIG.DAT", &h);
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
