#include "platform/printer.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
  // A directory is searchable, so "executable", but no program.
  fs::create_directory(second.root() + "/sub");
  fs::create_directory(second.root() + "/sub/lp");
  EXPECT_EQ(SpoolerPrinterFactory(second.root() + "/sub").FindSpooler(), "");
}

TEST(SpoolerPrinterTest, TheEnvironmentsPathIsSearched) {
  SpoolerDirectory dir;
  const std::string lp = dir.Add("lp", "exit 0");
  const char* saved = getenv("PATH");
  const std::optional<std::string> path = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("PATH", dir.root().c_str(), 1);
  EXPECT_EQ(SpoolerPrinterFactory::FromEnvironment()->FindSpooler(), lp);
  unsetenv("PATH");
  EXPECT_EQ(SpoolerPrinterFactory::FromEnvironment()->FindSpooler(), "");
  if (path) setenv("PATH", path->c_str(), 1);
}

TEST(SpoolerPrinterTest, NoJobFromAFileThatIsNoProgram) {
  // Marked executable, but neither a binary nor a script.
  SpoolerDirectory garbage;
  std::ofstream(garbage.root() + "/lp") << "not a program";
  chmod((garbage.root() + "/lp").c_str(), 0755);
  EXPECT_EQ(SpoolerPrinterFactory(garbage.root()).Start(), nullptr);
}

TEST(SpoolerPrinterDeathTest, NoJobWithoutDescriptorsForThePipe) {
  SpoolerDirectory dir;
  dir.Add("lp", "exit 0");
  EXPECT_EXIT(
      {
        SpoolerPrinterFactory factory(dir.root());
        if (factory.FindSpooler().empty()) std::exit(3);
        // One descriptor left: no pipe can be made.
        const int lowest = dup(0);
        close(lowest);
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        const rlimit saved = limit;
        limit.rlim_cur = static_cast<rlim_t>(lowest) + 1;
        if (lowest < 0 || setrlimit(RLIMIT_NOFILE, &limit) != 0) std::exit(3);
        const bool none = factory.Start() == nullptr;
        setrlimit(RLIMIT_NOFILE, &saved);  // the way out may need descriptors
        std::exit(none ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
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
  EXPECT_FALSE(job->Write("x")) << "a finished job takes no more text";
  EXPECT_TRUE(job->Finish()) << "the job's end is kept";

  SpoolerDirectory killed;
  killed.Add("lp", "kill -9 $$");
  job = SpoolerPrinterFactory(killed.root()).Start();
  ASSERT_NE(job, nullptr);
  EXPECT_FALSE(job->Finish());
}

// A SIGPIPE that was waiting before the write (the program's own) is left
// to it; only the one the write itself raised is taken back.
TEST(SpoolerPrinterTest, ASigpipeThatWasAlreadyPendingStaysPending) {
  sigset_t pipe_signal, old_mask, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask), 0);
  raise(SIGPIPE);
  SpoolerDirectory deaf;
  deaf.Add("lp", "exit 0");
  std::unique_ptr<PrinterJob> job = SpoolerPrinterFactory(deaf.root()).Start();
  ASSERT_NE(job, nullptr);
  EXPECT_FALSE(job->Write(std::string(1 << 20, 'x')));
  EXPECT_TRUE(job->Finish());
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 1);
  timespec no_wait{};
  EXPECT_EQ(sigtimedwait(&pipe_signal, nullptr, &no_wait), SIGPIPE);
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
}

void Tick(int) {}

// Signals that interrupt the write to a slow spooler and the wait for its
// end lose no text and do not fail the job.
TEST(SpoolerPrinterTest, InterruptedWritesAndWaitsGoOn) {
  SpoolerDirectory slow;
  slow.Add("lp", "sleep 0.2; cat > '" + slow.root() + "/out'; sleep 0.2");
  struct sigaction tick {}, previous {};
  tick.sa_handler = Tick;
  sigemptyset(&tick.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &tick, &previous), 0);
  itimerval every{{0, 5000}, {0, 5000}}, stop{};
  setitimer(ITIMER_REAL, &every, nullptr);

  std::unique_ptr<PrinterJob> job = SpoolerPrinterFactory(slow.root()).Start();
  std::string text;
  for (int i = 0; text.size() < (1 << 20); ++i) text += std::to_string(i) + '\n';
  const bool wrote = job != nullptr && job->Write(text);
  const bool finished = job != nullptr && job->Finish();

  setitimer(ITIMER_REAL, &stop, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_TRUE(wrote);
  EXPECT_TRUE(finished);
  EXPECT_EQ(slow.Output(), text);
}

// When the host reaps its children itself (SIGCHLD ignored), the end of
// the job cannot be known: it is not reported as printed.
TEST(SpoolerPrinterTest, AJobWhoseEndCannotBeKnownHasFailed) {
  SpoolerDirectory dir;
  dir.Add("lp", "cat > /dev/null");
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(sigaction(SIGCHLD, &ignore, &previous), 0);
  std::unique_ptr<PrinterJob> job = SpoolerPrinterFactory(dir.root()).Start();
  const bool finished = job != nullptr && job->Finish();
  sigaction(SIGCHLD, &previous, nullptr);
  ASSERT_NE(job, nullptr);
  EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace varnelle
