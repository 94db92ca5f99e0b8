#include "platform/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace varnelle {
namespace {

namespace fs = std::filesystem;

TEST(PrinterTest, RecognisesOnlyThePrinterDeviceName) {
  for (const char* name : {"PRN", "prn", "Prn:", "PRN:"}) EXPECT_TRUE(IsPrinterDeviceName(name)) << name;
  for (const char* name : {"PRN.TXT", "C:\\PRN.KAT", "PRNX", "LPT1", ""}) {
    EXPECT_FALSE(IsPrinterDeviceName(name)) << name;
  }
}

TEST(PrinterTest, TextBecomesUtf8KeepingLineAndPageControls) {
  struct Case {
    std::string_view cp437;
    std::string_view utf8;
  } cases[] = {
      {"Ligne\r\n", "Ligne\r\n"},
      {"\f\tX", "\f\tX"},
      {"\x82t\x82", "été"},
      {"\xC9\xCD\xBB\xFA", "╔═╗·"},
      {"\x01\x1B\x7F", "☺←⌂"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrinterTextToUtf8(c.cp437), c.utf8) << c.utf8;
}

// A directory of stand-in spooler programs (shell scripts).
class SpoolerDirectory {
 public:
  SpoolerDirectory() {
    char name[] = "/tmp/vlpXXXXXX";
    root_ = mkdtemp(name);
  }
  ~SpoolerDirectory() { fs::remove_all(root_); }
  std::string Add(const std::string& program, const std::string& body) { return AddTo(root_, program, body); }
  static std::string AddTo(const std::string& dir, const std::string& program, const std::string& body = "exit 0") {
    std::string path = dir + "/" + program;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  std::string Output() const {
    std::ifstream in(root_ + "/out");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

TEST(SpoolerPrinterTest, FindsLpBeforeLprOnTheSearchPath) {
  SpoolerDirectory first, second;
  std::string lpr = first.Add("lpr", "exit 0");
  std::string lp = second.Add("lp", "exit 0");
  second.Add("lpr", "exit 0");
  std::string not_executable = first.root() + "/lp";
  std::ofstream(not_executable) << "not a program";
  EXPECT_EQ(SpoolerPrinterFactory(first.root() + ":" + second.root()).FindSpooler(), lp);
  EXPECT_EQ(SpoolerPrinterFactory(first.root()).FindSpooler(), lpr);
  EXPECT_EQ(SpoolerPrinterFactory("/nonexistent:").FindSpooler(), "");
  EXPECT_EQ(SpoolerPrinterFactory("/nonexistent").Start(), nullptr);
}

// Runs in dir for its lifetime, then goes back.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

// An empty or relative entry would find a program in whatever directory the
// user works in: only absolute entries are searched.
TEST(SpoolerPrinterTest, EmptyAndRelativeSearchPathEntriesAreSkipped) {
  SpoolerDirectory here, installed;
  here.Add("lp", "exit 0");
  fs::create_directory(here.root() + "/bin");
  SpoolerDirectory::AddTo(here.root() + "/bin", "lp");
  const std::string lpr = installed.Add("lpr", "exit 0");
  const WorkingDirectory inside(here.root());
  for (const char* path : {"", ":", "::", ".", "./", "bin", "bin:.:"}) {
    EXPECT_EQ(SpoolerPrinterFactory(path).FindSpooler(), "") << '"' << path << '"';
  }
  EXPECT_EQ(SpoolerPrinterFactory(":.:bin:" + installed.root() + ":").FindSpooler(), lpr);
}

TEST(SpoolerPrinterTest, JobPipesTextToTheSpoolerAndWaitsForIt) {
  SpoolerDirectory dir;
  dir.Add("lp", "cat > '" + dir.root() + "/out'");
  std::unique_ptr<PrinterJob> job = SpoolerPrinterFactory(dir.root()).Start();
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->Write("Première ligne\r\n"));
  EXPECT_TRUE(job->Write("\f"));
  EXPECT_TRUE(job->Finish());
  EXPECT_EQ(dir.Output(), "Première ligne\r\n\f");
}

TEST(SpoolerPrinterTest, FailedOrVanishedSpoolerIsReportedNotFatal) {
  SpoolerDirectory failing;
  failing.Add("lp", "cat > /dev/null; exit 1");
  std::unique_ptr<PrinterJob> job = SpoolerPrinterFactory(failing.root()).Start();
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->Write("x"));
  EXPECT_FALSE(job->Finish());

  // A spooler that reads nothing: writing more than a pipe holds must fail
  // with an error, without the broken pipe ending this process.
  SpoolerDirectory deaf;
  deaf.Add("lp", "exit 0");
  job = SpoolerPrinterFactory(deaf.root()).Start();
  ASSERT_NE(job, nullptr);
  EXPECT_FALSE(job->Write(std::string(1 << 20, 'x')));
  EXPECT_TRUE(job->Finish());
}

}  // namespace
}  // namespace varnelle
