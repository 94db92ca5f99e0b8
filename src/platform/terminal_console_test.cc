#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "support/fresh_process_death_test.h"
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
  // The terminal goes away: the console's side reads and writes fail.
  void CloseMaster() {
    close(master_);
    master_ = -1;
  }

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
  // Reads what the console has written by now.
  void ReadWhatCame() {
    pollfd p{master_, POLLIN, 0};
    char buf[4096];
    for (ssize_t n; poll(&p, 1, 50) > 0 && (n = read(master_, buf, sizeof buf)) > 0;) {
      output_.append(buf, static_cast<size_t>(n));
    }
  }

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

  // A lone Esc becomes the key while KeyPressed polls; a key already
  // parsed is reported again without a read.
  pty.Type("\x1b");
  pressed = false;
  for (int i = 0; i < 200 && !pressed; ++i) {
    pressed = console.KeyPressed(s);
    if (!pressed) console.Sleep(10);
  }
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(console.KeyPressed(s));
  EXPECT_EQ(console.ReadKey(s), keys::Esc);

  const size_t beforeBell = pty.output().size();
  console.Bell();
  EXPECT_TRUE(pty.ReadUntil("\a", beforeBell));
}

// A resize repaints the whole frame, before the next key or while waiting
// for it: the terminal may have lost what it showed.
TEST(TerminalConsoleTest, AResizeRepaintsTheWholeFrame) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalConsole console(pty.slave(), pty.slave());
  Screen s = BlankScreen();
  s.Char(3, 3) = 'Q';
  console.Present(s);
  ASSERT_TRUE(pty.ReadUntil("Q"));

  size_t before = pty.output().size();
  pty.SetSize(30, 100);
  raise(SIGWINCH);
  pty.Type("x");
  EXPECT_EQ(console.ReadKey(s) & 0xFF, 'x');
  EXPECT_TRUE(pty.ReadUntil("Q", before)) << "repainted before the key";

  before = pty.output().size();
  std::thread resizer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty.SetSize(25, 80);
    kill(getpid(), SIGWINCH);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty.Type("y");
  });
  EXPECT_EQ(console.ReadKey(s) & 0xFF, 'y');
  resizer.join();
  EXPECT_TRUE(pty.ReadUntil("Q", before)) << "repainted while waiting";
}

// Every byte of every frame reaches a terminal that reads slowly: writes
// wait for room on a non-blocking descriptor and go on after signals.
TEST(TerminalConsoleTest, FramesReachASlowTerminalWhole) {
  Screen screens[2];
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
      screens[k].memory[2 * i] = static_cast<uint8_t>(0xB0 + (i + k) % 48);
      screens[k].memory[2 * i + 1] = static_cast<uint8_t>(1 + (i * 7 + k) % 127);
    }
  }
  void (*tick)(int) = [](int) {};
  for (bool nonblocking : {true, false}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    Screen last = screens[1];
    last.Char(25, 80) = 'Z';  // a frame of its own, to wait for
    FrameWriter expected_writer;
    std::string expected, lastFrame;
    expected_writer.Render(BlankScreen(), &expected);
    for (int n = 0; n < 14; ++n) expected_writer.Render(screens[n % 2], &expected);
    expected_writer.Render(last, &lastFrame);
    expected += lastFrame;
    ASSERT_GT(expected.size(), 200000u) << "more than the terminal holds unread";

    if (nonblocking) fcntl(pty.slave(), F_SETFL, fcntl(pty.slave(), F_GETFL) | O_NONBLOCK);
    // The reader holds the timer's signals back, so that they cut into the
    // console's writes.
    sigset_t alarm, unblocked;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &unblocked);
    std::thread reader([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      pty.ReadUntil(lastFrame);
    });
    pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    {
      TerminalConsole console(pty.slave(), pty.slave());
      console.Present(BlankScreen());  // set up, in bytes the terminal holds, before the signals come
      // A handler without SA_RESTART: a write waiting for room is cut short.
      struct sigaction interrupt {}, previous {};
      interrupt.sa_handler = tick;
      sigemptyset(&interrupt.sa_mask);
      itimerval every{{0, 5000}, {0, 5000}}, stop{};
      if (!nonblocking) {
        ASSERT_EQ(sigaction(SIGALRM, &interrupt, &previous), 0);
        setitimer(ITIMER_REAL, &every, nullptr);
      }
      for (int n = 0; n < 14; ++n) console.Present(screens[n % 2]);
      console.Present(last);
      reader.join();
      if (!nonblocking) {
        setitimer(ITIMER_REAL, &stop, nullptr);
        sigaction(SIGALRM, &previous, nullptr);
      }
    }
    const std::string& output = pty.output();
    EXPECT_TRUE(output.ends_with(expected)) << (nonblocking ? "non-blocking" : "interrupted");
    EXPECT_LT(output.size() - expected.size(), 64u) << "only the set-up before the frames";
  }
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

// A window too small for the screen gets a notice instead of the frame,
// until it is large enough. The notice fits any window: words are cut to
// its width and lines past its height left out; it is drawn again when the
// window changes but is still too small.
TEST(TerminalConsoleTest, SmallWindowWaitsForALargerOne) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pty.SetSize(3, 10);
  TerminalConsole console(pty.slave(), pty.slave());
  Screen s = BlankScreen();
  s.Char(25, 80) = 'Z';
  std::thread presenter([&] { console.Present(s); });
  const bool tiny = pty.ReadUntil("\x1b[1;1HAgrandisse\x1b[2;1Hla fen\xc3\xaatre\x1b[3;1H: Varnelle");
  const size_t tinyEnd = pty.output().size();
  pty.SetSize(30, 40);
  kill(getpid(), SIGWINCH);
  const bool narrow = pty.ReadUntil(
      "\x1b[15;3HAgrandissez la fen\xc3\xaatre : Varnelle a\x1b[16;3Hbesoin de 80 colonnes sur 25 lignes.", tinyEnd);
  pty.SetSize(25, 80);
  kill(getpid(), SIGWINCH);
  presenter.join();
  EXPECT_TRUE(tiny);
  EXPECT_TRUE(narrow);
  EXPECT_EQ(pty.output().substr(0, tinyEnd).find("besoin"), std::string::npos) << "rows past the window's";
  EXPECT_EQ(pty.output().find('Z'), std::string::npos) << "no frame while the window is too small";
  EXPECT_TRUE(pty.ReadUntil("Z"));
}

// How many times each of the console's terminal calls was made.
struct CallsMade {
  int getModes = 0;
  int setModes = 0;
  int getWindowSize = 0;
};

// Cuts every other call short (the first, the third, ...), as a signal
// would: -1 with errno EINTR.
bool CutShort(int* made) {
  if ((*made)++ % 2 != 0) return false;
  errno = EINTR;
  return true;
}

// The host's calls, each cut short before it goes through.
TerminalCalls InterruptedCalls(CallsMade* made) {
  const TerminalCalls host;
  TerminalCalls calls;
  calls.getModes = [=](int fd, termios* modes) { return CutShort(&made->getModes) ? -1 : host.getModes(fd, modes); };
  calls.setModes = [=](int fd, int when, const termios* modes) {
    return CutShort(&made->setModes) ? -1 : host.setModes(fd, when, modes);
  };
  calls.getWindowSize = [=](int fd, winsize* size) {
    return CutShort(&made->getWindowSize) ? -1 : host.getWindowSize(fd, size);
  };
  return calls;
}

// A signal that cuts short the reading or the setting of the modes, or the
// reading of the window's size, changes nothing: the call is made again. The
// terminal goes raw and comes back as it was, and a small window is still
// seen as too small.
TEST(TerminalConsoleTest, CallsCutShortByASignalAreMadeAgain) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.Modes();
  pty.SetSize(20, 60);
  Screen s = BlankScreen();
  s.Char(25, 80) = 'Z';
  CallsMade made;
  {
    TerminalConsole console(pty.slave(), pty.slave(), InterruptedCalls(&made));
    std::thread presenter([&] { console.Present(s); });
    const bool notice = pty.ReadUntil("Agrandissez");
    const termios raw = pty.Modes();
    pty.SetSize(25, 80);
    kill(getpid(), SIGWINCH);
    presenter.join();
    EXPECT_TRUE(notice) << "the small window is seen as too small";
    EXPECT_EQ(0u, raw.c_lflag & (ICANON | ECHO | ISIG)) << "raw modes";
    EXPECT_TRUE(pty.ReadUntil("Z"));
  }
  ASSERT_TRUE(pty.ReadUntil(kLeaveAlternate));
  const termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "modes put back";
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(made.getModes, 2) << "read once, cut short once";
  EXPECT_EQ(made.setModes, 4) << "raw and back, each cut short once";
  EXPECT_GE(made.getWindowSize, 4) << "small, then large enough";
}

// A resize that comes right after the window was measured, before the
// notice for that size is drawn, is not lost: the notice is drawn again for
// the new size.
TEST(TerminalConsoleTest, AResizeRightAfterTheWindowIsMeasuredIsSeen) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pty.SetSize(3, 10);
  TerminalCalls calls;
  int measured = 0;
  calls.getWindowSize = [&, host = calls.getWindowSize](int fd, winsize* size) {
    const int result = host(fd, size);
    if (++measured == 1) {
      pty.SetSize(30, 40);
      raise(SIGWINCH);
    }
    return result;
  };
  TerminalConsole console(pty.slave(), pty.slave(), calls);
  Screen s = BlankScreen();
  s.Char(25, 80) = 'Z';
  std::thread presenter([&] { console.Present(s); });
  const bool tiny = pty.ReadUntil("\x1b[1;1HAgrandisse");
  const bool narrow = pty.ReadUntil(
      "\x1b[15;3HAgrandissez la fen\xc3\xaatre : Varnelle a\x1b[16;3Hbesoin de 80 colonnes sur 25 lignes.");
  pty.SetSize(25, 80);
  kill(getpid(), SIGWINCH);
  presenter.join();
  EXPECT_TRUE(tiny) << "the notice for the size measured";
  EXPECT_TRUE(narrow) << "the notice for the size the window has";
  EXPECT_TRUE(pty.ReadUntil("Z"));
}

// A window whose size the terminal does not tell, or output that is no
// terminal, is taken as large enough.
TEST(TerminalConsoleTest, AWindowOfUnknownSizeIsLargeEnough) {
  Screen s = BlankScreen();
  s.Char(25, 80) = 'Z';
  for (const auto& [rows, cols] : {std::pair{0, 80}, std::pair{25, 0}}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    pty.SetSize(rows, cols);
    TerminalConsole console(pty.slave(), pty.slave());
    console.Present(s);
    EXPECT_TRUE(pty.ReadUntil("Z")) << rows << " x " << cols;
  }
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  {
    TerminalConsole console(pty.slave(), out[1]);
    console.Present(s);
  }
  close(out[1]);
  std::string written;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  EXPECT_NE(written.find('Z'), std::string::npos);
}

// Each console puts its own terminal back, whichever ends first.
TEST(TerminalConsoleTest, TwoConsolesEachPutTheirOwnTerminalBack) {
  Pty a, b;
  ASSERT_TRUE(a.ok() && b.ok());
  auto first = std::make_unique<TerminalConsole>(a.slave(), a.slave());
  {
    TerminalConsole second(b.slave(), b.slave());
    first->Present(BlankScreen());
    second.Present(BlankScreen());
    ASSERT_TRUE(a.ReadUntil("\x1b[?25h") && b.ReadUntil("\x1b[?25h"));
    ASSERT_EQ(0u, a.Modes().c_lflag & ICANON);
    ASSERT_EQ(0u, b.Modes().c_lflag & ICANON);
  }
  EXPECT_TRUE(b.ReadUntil(kLeaveAlternate));
  EXPECT_NE(0u, b.Modes().c_lflag & ICANON);
  EXPECT_EQ(0u, a.Modes().c_lflag & ICANON) << "the first one's terminal is still raw";
  first.reset();
  EXPECT_TRUE(a.ReadUntil(kLeaveAlternate));
  EXPECT_NE(0u, a.Modes().c_lflag & ICANON);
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

  // Before any frame the terminal was never taken: nothing to put back.
  Pty untouched;
  ASSERT_TRUE(untouched.ok());
  EXPECT_EXIT(
      {
        TerminalConsole console(untouched.slave(), untouched.slave());
        console.Exit(BlankScreen(), 4);
      },
      testing::ExitedWithCode(4), "");
  untouched.ReadWhatCame();
  EXPECT_EQ(untouched.output(), "");
}

// What a process keeps once set (the terminal description, the wake-up
// pipe) is tested in processes of their own.
class TerminalConsoleFreshDeathTest : public FreshProcessDeathTest {};

// Ends the process: code 0 when the console sent want and not avoid, else
// 1 with what it sent on stderr.
[[noreturn]] void ExitOnOutput(Pty& pty, const std::string& want, const std::string& avoid) {
  const bool ok = pty.ReadUntil(want) && pty.output().find(avoid) == std::string::npos;
  if (!ok) std::fputs(pty.output().c_str(), stderr);
  std::exit(ok ? 0 : 1);
}

Screen ColouredScreen() {
  Screen s = BlankScreen();
  s.Char(1, 1) = 'F';
  s.Attr(1, 1) = 0x1E;
  return s;
}

// Without a terminal description colours are the rule, shown unless the
// monochrome looks are asked for; a terminal not known to be of the xterm
// family is asked for no key mode.
TEST_F(TerminalConsoleFreshDeathTest, WithoutADescriptionColoursAreTheRule) {
  EXPECT_EXIT(
      {
        unsetenv("TERM");
        Pty pty;
        TerminalConsole console(pty.slave(), pty.slave());
        if (!console.HasColours()) std::exit(2);
        FrameWriter mono;
        mono.SetMonochrome(true);
        console.SetMonochrome(true);
        console.Present(ColouredScreen());
        if (!pty.ReadUntil(mono.Sgr(0x1E) + "F")) std::exit(5);
        console.SetMonochrome(false);
        console.Present(ColouredScreen());
        ExitOnOutput(pty, FrameWriter().Sgr(0x1E) + "F", "\x1b[>4;1m");
      },
      testing::ExitedWithCode(0), "");
}

// A terminal whose description has no colours always gets the monochrome
// looks, even when colours are asked for.
TEST_F(TerminalConsoleFreshDeathTest, ATerminalWithoutColoursGetsMonochromeLooks) {
  EXPECT_EXIT(
      {
        setenv("TERM", "vt100", 1);
        Pty pty;
        TerminalConsole console(pty.slave(), pty.slave());
        if (console.HasColours()) std::exit(2);
        console.SetMonochrome(false);
        console.Present(ColouredScreen());
        FrameWriter mono;
        mono.SetMonochrome(true);
        ExitOnOutput(pty, mono.Sgr(0x1E) + "F", FrameWriter().Sgr(0x1E));
      },
      testing::ExitedWithCode(0), "");
}

// With no descriptor left for the wake-up pipe when it is made, the
// console still reads keys and acts on a stop.
TEST_F(TerminalConsoleFreshDeathTest, WithoutAWakeUpPipeKeysAndStopsStillCome) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' own checks need descriptors while none are left";
#endif
  EXPECT_EXIT(
      {
        Pty pty;
        rlimit saved{};
        getrlimit(RLIMIT_NOFILE, &saved);
        const int lowest = dup(0);
        close(lowest);
        rlimit limit = saved;
        limit.rlim_cur = static_cast<rlim_t>(lowest) + 1;
        if (lowest < 0 || setrlimit(RLIMIT_NOFILE, &limit) != 0) std::exit(3);
        TerminalConsole console(pty.slave(), pty.slave());
        setrlimit(RLIMIT_NOFILE, &saved);
        int probe[2];
        if (pipe(probe) != 0) std::exit(3);
        if (probe[0] != lowest) std::exit(4);  // the console kept no pipe
        console.SetShutdownHook([] { std::fputs("hook ran\n", stderr); });
        Screen s = BlankScreen();
        pty.Type("x");
        if ((console.ReadKey(s) & 0xFF) != 'x') std::exit(1);
        raise(SIGTERM);
        for (;;) console.ReadKey(s);
      },
      testing::ExitedWithCode(0), "hook ran");
}

// Each way the terminal can go away or the program be told to stop runs
// the hook, restores the terminal and exits with code 0.
TEST(TerminalConsoleDeathTest, StopRunsTheHookAndRestores) {
  enum Stop { kSignal, kEndOfInput, kTerminalGone, kSignalInSmallWindow };
  struct {
    const char* what;
    Stop stop;
    int sig;
  } cases[] = {
      {"hang-up", kSignal, SIGHUP},
      {"termination", kSignal, SIGTERM},
      {"interrupt", kSignal, SIGINT},
      {"end of input", kEndOfInput, 0},
      {"terminal gone", kTerminalGone, 0},
      {"termination while the window is too small", kSignalInSmallWindow, SIGTERM},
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
          Pty own;  // one that the statement may take away
          const int out = c.stop == kTerminalGone ? own.slave() : pty.slave();
          if (c.stop == kTerminalGone) in = own.slave();
          TerminalConsole console(in, out);
          console.SetShutdownHook([] { std::fputs("hook ran\n", stderr); });
          Screen s = BlankScreen();
          if (c.stop == kSignalInSmallWindow) {
            pty.SetSize(20, 60);
            raise(c.sig);
          }
          console.Present(s);
          if (c.stop == kSignal) raise(c.sig);
          if (c.stop == kTerminalGone) own.CloseMaster();
          for (;;) console.ReadKey(s);
        },
        testing::ExitedWithCode(0), "hook ran")
        << c.what;
    if (c.stop != kTerminalGone) {
      EXPECT_TRUE(pty.ReadUntil(kLeaveAlternate)) << c.what;
    }
  }
}

// The hook runs once, even when it waits for a key and another stop comes
// meanwhile; without a hook the console still puts the terminal back.
TEST(TerminalConsoleDeathTest, TheHookRunsOnceAndIsNotNeeded) {
  for (bool hook : {true, false}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    EXPECT_EXIT(
        {
          TerminalConsole console(pty.slave(), pty.slave());
          Screen s = BlankScreen();
          if (hook) {
            console.SetShutdownHook([&] {
              std::fputs("hook ran\n", stderr);
              raise(SIGTERM);
              console.ReadKey(s);
            });
          }
          console.Present(s);
          raise(SIGTERM);
          for (;;) console.ReadKey(s);
        },
        testing::ExitedWithCode(0), hook ? "^hook ran\n$" : "^$");
    EXPECT_TRUE(pty.ReadUntil(kLeaveAlternate)) << hook;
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
      std::exit((key & 0xFF) == 'x' && (modes.c_lflag & ICANON) == 0 ? 0 : 2);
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

// A stop before the first frame leaves the terminal as it was; with keys
// from a pipe, only the screen is put back. Either way the program goes on
// when continued.
TEST(TerminalConsoleTest, StopBeforeAnyFrameOrWithKeysFromAPipe) {
  for (bool fromPipe : {false, true}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setpgid(0, 0);
      close(keys[1]);
      TerminalConsole console(fromPipe ? keys[0] : pty.slave(), pty.slave());
      Screen s = BlankScreen();
      if (fromPipe) console.Present(s);
      raise(SIGTSTP);
      const KeyCode key = console.ReadKey(s);
      std::exit((key & 0xFF) == 'x' ? 0 : 2);
    }
    close(keys[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << fromPipe;
    if (fromPipe) {
      EXPECT_TRUE(pty.ReadUntil(kLeaveAlternate));
    } else {
      pty.ReadWhatCame();
      EXPECT_EQ(pty.output(), "") << "nothing sent before the first frame";
    }
    const size_t stoppedAt = pty.output().size();
    EXPECT_NE(0u, pty.Modes().c_lflag & ICANON) << "never raw: " << fromPipe;

    if (fromPipe) {
      ASSERT_EQ(write(keys[1], "x", 1), 1);
    } else {
      pty.Type("x");
    }
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(keys[1]);
    ASSERT_TRUE(WIFEXITED(status)) << fromPipe;
    EXPECT_EQ(WEXITSTATUS(status), 0) << fromPipe;
    EXPECT_TRUE(pty.ReadUntil(kEnterAlternate, stoppedAt)) << "set up: " << fromPipe;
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
