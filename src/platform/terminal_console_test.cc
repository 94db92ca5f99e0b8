#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "text/cp437.h"

namespace varnelle {
namespace {

// A pseudo-terminal: the console gets the slave side, the test plays the
// terminal on the master side.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    SetSize(25, 80);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }

  void SetSize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void Type(std::string_view bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

  // Reads what the console wrote until needle has come (true), at from or
  // later, or two seconds have passed; everything read is kept in output().
  bool ReadUntil(std::string_view needle, size_t from = 0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (output_.find(needle, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) output_.append(buf, static_cast<size_t>(n));
      }
    }
    return true;
  }
  const std::string& output() const { return output_; }

  termios Modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string output_;
};

constexpr std::string_view kEnterAlternate = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1b[?1049l";

Screen BlankScreen() {
  Screen s;
  for (size_t i = 0; i < kVideoBytes; i += 2) {
    s.memory[i] = ' ';
    s.memory[i + 1] = 0x07;
  }
  return s;
}

TEST(TerminalConsoleTest, SetsUpLazilyAndRestoresTheTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  termios before = pty.Modes();
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    TerminalConsole console(pty.slave(), pty.slave());
    console.WritePlainLine("Données absentes"_cp437);
    ASSERT_TRUE(pty.ReadUntil("Donn\xc3\xa9" "es absentes"));
    EXPECT_EQ(pty.output().find(kEnterAlternate), std::string::npos);
    EXPECT_TRUE(pty.Modes().c_lflag & ICANON) << "raw mode before the first frame";

    Screen s = BlankScreen();
    s.Char(2, 3) = 0xC9;
    console.Present(s);
    ASSERT_TRUE(pty.ReadUntil("\xe2\x95\x94"));
    EXPECT_NE(pty.output().find(kEnterAlternate), std::string::npos);
    EXPECT_NE(pty.output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste";
    termios raw = pty.Modes();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
  }
  ASSERT_TRUE(pty.ReadUntil(kLeaveAlternate));
  EXPECT_NE(pty.output().find("\x1b[?2004l"), std::string::npos);
  EXPECT_NE(pty.output().find("\x1b[?25h"), std::string::npos);
  termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(TerminalConsoleTest, ReadsKeysAndPresentsOnlyChanges) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalConsole console(pty.slave(), pty.slave());
  Screen s = BlankScreen();
  console.Present(s);
  ASSERT_TRUE(pty.ReadUntil("\x1b[?25h"));

  struct {
    std::string_view bytes;
    KeyCode key;
  } cases[] = {
      {"\x1b[1;5D", keys::CtrlLeft},
      {"\x1b", keys::Esc},  // alone: the key after the short wait
      {"\xc3\xa9", 0x0082},
      {"\x1b[27;5;13~", keys::CtrlEnter},
      {"\x03", 0x2E03},  // Ctrl-C is a key in raw mode
  };
  for (const auto& c : cases) {
    pty.Type(c.bytes);
    EXPECT_EQ(console.ReadKey(s), c.key);
  }

  // KeyPressed does not take the key, and presents the change.
  s.Char(10, 10) = 'Q';
  pty.Type("q");
  bool pressed = false;
  for (int i = 0; i < 200 && !pressed; ++i) {
    pressed = console.KeyPressed(s);
    if (!pressed) console.Sleep(10);
  }
  EXPECT_TRUE(pressed);
  EXPECT_EQ(console.ReadKey(s), 0x1071);
  ASSERT_TRUE(pty.ReadUntil("\x1b[10;10HQ"));
}

// Terminals of the xterm family are asked to tell Ctrl-Enter from Enter
// (modifyOtherKeys level 1) for as long as the program runs; others are sent
// nothing they might show as stray text.
TEST(TerminalConsoleTest, AsksXtermFamilyTerminalsForModifyOtherKeys) {
  const char* saved = std::getenv("TERM");
  std::string savedTerm = saved != nullptr ? saved : "";
  struct {
    const char* term;
    bool asked;
  } cases[] = {
      {"xterm-256color", true}, {"xterm-mono", true}, {"tmux-256color", true},
      {"screen", true},         {"vt100", false},     {"linux", false},
  };
  for (const auto& c : cases) {
    setenv("TERM", c.term, 1);
    Pty pty;
    ASSERT_TRUE(pty.ok());
    size_t setUpEnd = 0;
    {
      TerminalConsole console(pty.slave(), pty.slave());
      console.Present(BlankScreen());
      ASSERT_TRUE(pty.ReadUntil("\x1b[?25h")) << c.term;
      setUpEnd = pty.output().size();
    }
    ASSERT_TRUE(pty.ReadUntil(kLeaveAlternate)) << c.term;
    std::string setUp = pty.output().substr(0, setUpEnd), restore = pty.output().substr(setUpEnd);
    EXPECT_EQ(setUp.find("\x1b[>4;1m") != std::string::npos, c.asked) << c.term;
    EXPECT_EQ(restore.find("\x1b[>4;0m") != std::string::npos, c.asked) << c.term;
    if (c.asked) {
      EXPECT_LT(restore.find("\x1b[>4;0m"), restore.find(kLeaveAlternate)) << c.term;
    }
  }
  if (saved != nullptr) {
    setenv("TERM", savedTerm.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

TEST(TerminalConsoleTest, SmallWindowWaitsForALargerOne) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pty.SetSize(20, 60);
  TerminalConsole console(pty.slave(), pty.slave());
  Screen s = BlankScreen();
  s.Char(25, 80) = 'Z';
  std::thread presenter([&] { console.Present(s); });
  bool notice = pty.ReadUntil("Agrandissez la fen\xc3\xaatre");
  std::string before = pty.output();
  pty.SetSize(25, 80);
  kill(getpid(), SIGWINCH);
  presenter.join();
  ASSERT_TRUE(notice);
  EXPECT_EQ(before.find('Z'), std::string::npos) << "no frame while the window is too small";
  ASSERT_TRUE(pty.ReadUntil("Z"));
}

TEST(TerminalConsoleDeathTest, ExitLeavesTheRowsAboveTheCursor) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  EXPECT_EXIT(
      {
        TerminalConsole console(pty.slave(), pty.slave());
        Screen s = BlankScreen();
        s.Char(1, 1) = 'F';
        s.Char(1, 2) = 'i';
        s.Char(1, 3) = 'n';
        s.Attr(1, 1) = s.Attr(1, 2) = s.Attr(1, 3) = 0x1E;
        s.Char(3, 1) = 'x';  // below the cursor: stays behind
        s.cursorRow = 2;
        console.Present(s);
        console.Exit(s, 3);
      },
      testing::ExitedWithCode(3), "");
  ASSERT_TRUE(pty.ReadUntil(kLeaveAlternate));
  ASSERT_TRUE(pty.ReadUntil("\x1b[0m\r\n"));
  std::string tail = pty.output().substr(pty.output().rfind(kLeaveAlternate) + kLeaveAlternate.size());
  EXPECT_EQ(tail, "\x1b[0;93;44mFin\x1b[0m\r\n");
}

// Each way the terminal can go away or the program be told to stop runs
// the hook, restores the terminal and exits with code 0.
TEST(TerminalConsoleDeathTest, StopRunsTheHookAndRestores) {
  enum Stop { kSignal, kEndOfInput };
  struct {
    const char* what;
    Stop stop;
    int sig;
  } cases[] = {
      {"hang-up", kSignal, SIGHUP},
      {"termination", kSignal, SIGTERM},
      {"interrupt", kSignal, SIGINT},
      {"end of input", kEndOfInput, 0},
  };
  for (const auto& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    EXPECT_EXIT(
        {
          int in = pty.slave();
          if (c.stop == kEndOfInput) {
            int p[2];
            if (pipe(p) != 0) std::abort();
            close(p[1]);
            in = p[0];
          }
          TerminalConsole console(in, pty.slave());
          console.SetShutdownHook([] { std::fputs("hook ran\n", stderr); });
          Screen s = BlankScreen();
          console.Present(s);
          if (c.stop == kSignal) raise(c.sig);
          for (;;) console.ReadKey(s);
        },
        testing::ExitedWithCode(0), "hook ran")
        << c.what;
    EXPECT_TRUE(pty.ReadUntil(kLeaveAlternate)) << c.what;
  }
}

// Any other signal that ends the program puts the terminal back first
// (normal screen, cooked modes) and still ends it as that signal, without
// the hook: the program may be anywhere, even half-way through a save.
TEST(TerminalConsoleDeathTest, EveryEndingSignalRestoresTheTerminalFirst) {
  const int signals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGRTMIN, SIGRTMAX};
  for (int sig : signals) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    EXPECT_EXIT(
        {
          TerminalConsole console(pty.slave(), pty.slave());
          console.SetShutdownHook([] { std::fputs("hook ran\n", stderr); });
          console.Present(BlankScreen());
          if ((pty.Modes().c_lflag & ICANON) != 0) std::abort();  // not raw: the test would prove nothing
          raise(sig);
          std::_Exit(9);
        },
        testing::KilledBySignal(sig), "^$")
        << strsignal(sig);
    EXPECT_TRUE(pty.ReadUntil(kLeaveAlternate)) << strsignal(sig);
    const termios modes = pty.Modes();
    EXPECT_NE(0u, modes.c_lflag & ICANON) << strsignal(sig);
    EXPECT_NE(0u, modes.c_lflag & ECHO) << strsignal(sig);
  }
}

// Stopped from outside (the shell's Ctrl-Z, kill -TSTP): the terminal is
// put back while the program is stopped; continued, it is raw again, on
// the full screen, and the whole frame comes again. The child runs in a
// process group of its own, which the stop does stop.
TEST(TerminalConsoleTest, StopPutsTheTerminalBackAndContinueSetsItUpAgain) {
  for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setpgid(0, 0);
      TerminalConsole console(pty.slave(), pty.slave());
      Screen s = BlankScreen();
      s.Char(5, 5) = 0xC9;
      console.Present(s);
      raise(sig);
      const KeyCode key = console.ReadKey(s);
      termios modes{};
      tcgetattr(pty.slave(), &modes);
      std::_Exit((key & 0xFF) == 'x' && (modes.c_lflag & ICANON) == 0 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << strsignal(sig);
    EXPECT_TRUE(pty.ReadUntil(kLeaveAlternate)) << strsignal(sig);
    EXPECT_NE(0u, pty.Modes().c_lflag & ICANON) << "cooked while stopped: " << strsignal(sig);
    const size_t stoppedAt = pty.output().size();

    pty.Type("x");
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << strsignal(sig);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the key read in raw mode: " << strsignal(sig);
    pty.ReadUntil("\x1b[?25h", stoppedAt);
    const std::string after = pty.output().substr(stoppedAt);
    EXPECT_NE(after.find(kEnterAlternate), std::string::npos) << strsignal(sig);
    EXPECT_NE(after.find("\xe2\x95\x94"), std::string::npos) << "repainted: " << strsignal(sig);
  }
}

// SIGSTOP cannot be caught: whoever takes the terminal meanwhile may change
// its modes and screen. SIGCONT brings back raw mode and the whole frame.
TEST(TerminalConsoleTest, ContinueSetsTheTerminalUpAgainAfterAnUncaughtStop) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalConsole console(pty.slave(), pty.slave());
  Screen s = BlankScreen();
  s.Char(5, 5) = 0xC9;
  console.Present(s);
  ASSERT_TRUE(pty.ReadUntil("\xe2\x95\x94"));
  termios cooked = pty.Modes();
  cooked.c_lflag |= ICANON | ECHO;
  tcsetattr(pty.slave(), TCSANOW, &cooked);
  const size_t before = pty.output().size();

  raise(SIGCONT);
  pty.Type("x");
  EXPECT_EQ(console.ReadKey(s) & 0xFF, 'x');
  EXPECT_EQ(0u, pty.Modes().c_lflag & (ICANON | ECHO));
  pty.ReadUntil("\x1b[?25h", before);
  const std::string after = pty.output().substr(before);
  EXPECT_NE(after.find(kEnterAlternate), std::string::npos);
  EXPECT_NE(after.find("\xe2\x95\x94"), std::string::npos) << "the unchanged frame is sent again";
}

}  // namespace
}  // namespace varnelle
