#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/retry_on_interrupt.h"
#include "platform/terminal_keys.h"
#include "text/cp437.h"

namespace varnelle {

namespace {

// Signal handlers and atexit take no argument, so what they note lives
// here; the console reads it in its waits, outside the handlers.
struct SignalBridge {
  volatile sig_atomic_t shutdownSignal = 0;  // SIGHUP, SIGTERM or SIGINT seen
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;  // back from a stop: set the terminal up again
  int wakeRead = -1;  // self-pipe: wakes a wait when a signal comes
  int wakeWrite = -1;
  TerminalConsole* active = nullptr;  // the console to restore at exit
  bool atexitRegistered = false;
  // What puts the terminal back, kept ready for a handler that may only
  // write and set the modes.
  volatile sig_atomic_t terminalRaw = 0;
  int inFd = -1;
  int outFd = -1;
  bool haveSaved = false;
  termios saved{};
  char restore[64] = {};
  size_t restoreLength = 0;
};
SignalBridge gBridge;

// Asked to stop: the program commits and ends on its own way out.
constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGWINCH};
// Stops from outside (a job stopped by the shell): the terminal is put back
// for whoever takes it meanwhile. SIGSTOP cannot be caught; SIGCONT tells
// that the program runs again after either.
constexpr int kJobStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Every other signal whose default action ends the program; the real-time
// ones are added at run time. SIGXFSZ is not one: the program ignores it
// (platform/file_size_signal.h), so that a write past the file size limit
// fails as on a full disk instead of ending the program half-way.
constexpr int kFatalSignals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF,
                                 SIGXCPU, SIGIO,   SIGPWR,  SIGSYS,  SIGTRAP, SIGSTKFLT, SIGABRT,
                                 SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
struct sigaction gPreviousActions[NSIG];
bool gInstalled[NSIG];

void WakeUp() {
  if (gBridge.wakeWrite >= 0) {
    char c = 0;
    ssize_t ignored = write(gBridge.wakeWrite, &c, 1);
    (void)ignored;
  }
}

void OnSignal(int sig) {
  int savedErrno = errno;
  if (sig == SIGWINCH) {
    gBridge.resized = 1;
  } else {
    gBridge.shutdownSignal = sig;
  }
  WakeUp();
  errno = savedErrno;
}

// Only what a handler may do: the writes and the saved modes, each made
// again when another signal cuts it short.
void PutTerminalBack() {
  if (gBridge.terminalRaw == 0) return;
  gBridge.terminalRaw = 0;
  const char* bytes = gBridge.restore;
  size_t left = gBridge.restoreLength;
  while (left > 0) {
    const ssize_t n = RetryOnInterrupt([&] { return write(gBridge.outFd, bytes, left); });
    if (n <= 0) break;  // a terminal gone or full is not waited for here; the modes still go back
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  if (gBridge.haveSaved) RetryOnInterrupt([] { return tcsetattr(gBridge.inFd, TCSANOW, &gBridge.saved); });
}

// A stop: the terminal is put back, then the program stops as it would
// have without us. When it runs again (or was not stopped at all, as an
// orphaned process group is not) the console sets the terminal up again.
void OnJobStop(int sig) {
  int savedErrno = errno;
  PutTerminalBack();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction ours {};
  sigaction(sig, &standard, &ours);
  sigset_t just{};
  sigemptyset(&just);
  sigaddset(&just, sig);
  sigprocmask(SIG_UNBLOCK, &just, nullptr);
  raise(sig);  // stopped here until SIGCONT
  sigprocmask(SIG_BLOCK, &just, nullptr);
  sigaction(sig, &ours, nullptr);
  gBridge.continued = 1;
  WakeUp();
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  gBridge.continued = 1;
  WakeUp();
  errno = savedErrno;
}

// A signal that ends the program: the terminal is put back at once (the
// store is left as it is, whatever it was doing), then the signal goes on as
// it would have without us.
void OnFatalSignal(int sig) {
  int savedErrno = errno;
  PutTerminalBack();
  sigaction(sig, &gPreviousActions[sig], nullptr);
  gInstalled[sig] = false;
  errno = savedErrno;
  raise(sig);
}

void Install(int sig, void (*handler)(int), int flags) {
  if (gInstalled[sig]) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  struct sigaction previous {};
  sigaction(sig, nullptr, &previous);
  // A signal ignored from the start does not end or stop the program:
  // leave it so.
  if ((handler == OnFatalSignal || handler == OnJobStop) && previous.sa_handler == SIG_IGN) return;
  sigaction(sig, &action, &gPreviousActions[sig]);
  gInstalled[sig] = true;
}

void InstallHandlers() {
  for (int sig : kStopSignals) Install(sig, OnSignal, SA_RESTART);
  for (int sig : kJobStopSignals) Install(sig, OnJobStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  for (int sig : kFatalSignals) Install(sig, OnFatalSignal, 0);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig, OnFatalSignal, 0);
}

void UninstallHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (gInstalled[sig]) sigaction(sig, &gPreviousActions[sig], nullptr);
    gInstalled[sig] = false;
  }
}

void RestoreAtExit() {
  if (gBridge.active != nullptr) gBridge.active->Restore();
}

void DrainWakePipe() {
  char buf[64];
  while (read(gBridge.wakeRead, buf, sizeof buf) > 0) {
  }
}

// Frames are presented at most this often by KeyPressed.
constexpr auto kPresentInterval = std::chrono::milliseconds(33);

// Greedy word wrap of the notice (words between single spaces) into lines
// of at most width columns.
std::vector<std::string> WrapWords(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(pos, end - pos));
    pos = end + 1;
    if (static_cast<int>(word.size()) > width) word.resize(width);
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

TerminalConsole::TerminalConsole(int inFd, int outFd, TerminalCalls calls)
    : inFd_(inFd), outFd_(outFd), calls_(std::move(calls)) {
  // Without a terminal description we cannot tell; colours are the rule.
  if (LoadTerminalDescription(outFd_)) {
    hasColours_ = TerminalColours() >= 8;
    for (const auto& [bytes, key] : TerminfoKeySequences()) parser_.AddSequence(bytes, key);
  }
  const char* term = std::getenv("TERM");
  std::string_view name = term != nullptr ? term : "";
  xtermKeys_ = name.starts_with("xterm") || name.starts_with("tmux") || name.starts_with("screen");

  if (gBridge.wakeRead < 0) {
    int fds[2];
    if (pipe(fds) == 0) {
      for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
      }
      gBridge.wakeRead = fds[0];
      gBridge.wakeWrite = fds[1];
    }
  }
  gBridge.shutdownSignal = 0;
  gBridge.resized = 0;
  gBridge.continued = 0;
  InstallHandlers();
  gBridge.active = this;
  if (!gBridge.atexitRegistered) {
    gBridge.atexitRegistered = true;
    std::atexit(RestoreAtExit);
  }
}

TerminalConsole::~TerminalConsole() {
  Restore();
  if (gBridge.active == this) {
    gBridge.active = nullptr;
    UninstallHandlers();
  }
}

void TerminalConsole::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(outFd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{outFd_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

void TerminalConsole::SetUp() {
  if (setUp_) return;
  haveSaved_ = RetryOnInterrupt([&] { return calls_.getModes(inFd_, &saved_); }) == 0;
  if (haveSaved_) {
    raw_ = saved_;
    raw_.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw_.c_oflag &= ~OPOST;
    raw_.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw_.c_cflag &= ~(CSIZE | PARENB);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
  }
  EnterFullScreen();
  setUp_ = true;
  gBridge.active = this;
  const std::string restore = RestoreSequence();
  gBridge.inFd = inFd_;
  gBridge.outFd = outFd_;
  gBridge.haveSaved = haveSaved_;
  gBridge.saved = saved_;
  gBridge.restoreLength = std::min(restore.size(), sizeof gBridge.restore);
  std::copy_n(restore.data(), gBridge.restoreLength, gBridge.restore);
  gBridge.terminalRaw = 1;
}

void TerminalConsole::EnterFullScreen() {
  if (haveSaved_) RetryOnInterrupt([&] { return calls_.setModes(inFd_, TCSADRAIN, &raw_); });
  // Alternate screen, no autowrap (the last column must not scroll),
  // bracketed paste, and Ctrl+Enter told apart from Enter.
  std::string s = "\x1b[?1049h\x1b[?7l\x1b[?2004h";
  if (xtermKeys_) s += "\x1b[>4;1m";
  Write(s);
  frame_.Invalidate();
}

void TerminalConsole::Resume(const Screen& screen) {
  gBridge.continued = 0;
  if (!setUp_) return;
  // Whoever had the terminal meanwhile left its own modes and screen.
  EnterFullScreen();
  if (gBridge.active == this) gBridge.terminalRaw = 1;
  Present(screen);
}

std::string TerminalConsole::RestoreSequence() const {
  std::string s = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?2004l";
  if (xtermKeys_) s += "\x1b[>4;0m";
  s += "\x1b[?1049l";
  return s;
}

void TerminalConsole::Restore() { Restore(""); }

void TerminalConsole::Restore(std::string_view normalScreenText) {
  if (!setUp_) return;
  setUp_ = false;
  if (gBridge.active == this) gBridge.terminalRaw = 0;
  std::string s = RestoreSequence();
  s += normalScreenText;
  Write(s);
  if (haveSaved_) RetryOnInterrupt([&] { return calls_.setModes(inFd_, TCSADRAIN, &saved_); });
}

bool TerminalConsole::WindowLargeEnough(int* rows, int* cols) const {
  winsize ws{};
  if (RetryOnInterrupt([&] { return calls_.getWindowSize(outFd_, &ws); }) != 0 || ws.ws_row == 0 ||
      ws.ws_col == 0) {
    return true;
  }
  *rows = ws.ws_row;
  *cols = ws.ws_col;
  return ws.ws_row >= kScreenRows && ws.ws_col >= kScreenColumns;
}

void TerminalConsole::WaitForLargeWindow() {
  int rows = 0, cols = 0;
  int noticeRows = 0, noticeCols = 0;  // the window the notice was drawn for
  bool noticeShown = false;
  bool resized = false;
  for (;;) {
    // A resize is taken in before the size is read: one that comes after
    // the reading is still noted, and seen on the next round.
    if (gBridge.resized != 0) {
      gBridge.resized = 0;
      resized = true;
    }
    if (WindowLargeEnough(&rows, &cols)) break;
    if (gBridge.shutdownSignal != 0) ShutDown();
    // Drawn again for a window of another size even without the signal: a
    // terminal that is not the controlling one sends none.
    if (!noticeShown || resized || rows != noticeRows || cols != noticeCols) {
      resized = false;
      noticeRows = rows;
      noticeCols = cols;
      std::vector<std::string> lines = WrapWords(
          "Agrandissez la fenêtre : Varnelle a besoin de 80 colonnes sur 25 lignes."_cp437, cols);
      std::string s = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
      int top = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
      for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= rows; ++i) {
        int left = (cols - static_cast<int>(lines[i].size())) / 2 + 1;
        s += "\x1b[" + std::to_string(top + i) + ";" + std::to_string(left) + "H";
        s += Cp437ToUtf8(lines[i]);
      }
      Write(s);
      noticeShown = true;
    }
    pollfd p{gBridge.wakeRead, POLLIN, 0};
    poll(&p, 1, 500);
    DrainWakePipe();
  }
  if (noticeShown || resized) frame_.Invalidate();
}

void TerminalConsole::Present(const Screen& screen) {
  SetUp();
  WaitForLargeWindow();
  std::string out;
  frame_.Render(screen, &out);
  Write(out);
  lastPresent_ = Clock::now();
}

void TerminalConsole::ShutDown() {
  if (!shuttingDown_) {
    shuttingDown_ = true;
    // Cleared first, so that the hook itself may still wait for keys.
    gBridge.shutdownSignal = 0;
    if (hook_) hook_();
  }
  Restore();
  std::exit(0);
}

void TerminalConsole::ActOnSignals(const Screen& screen) {
  if (gBridge.shutdownSignal != 0) ShutDown();
  if (gBridge.continued != 0) Resume(screen);
  if (gBridge.resized != 0) Present(screen);
}

int TerminalConsole::EscapeWait() const {
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_).count();
  return static_cast<int>(std::max<long long>(0, kEscapeDelayMilliseconds - waited));
}

void TerminalConsole::ReadAvailable() {
  char buf[4096];
  ssize_t n = read(inFd_, buf, sizeof buf);
  if (n > 0) {
    parser_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    lastByte_ = Clock::now();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ShutDown();  // end of input or a terminal that hung up
  }
}

bool TerminalConsole::WaitAndRead(int timeoutMs) {
  pollfd p[2] = {{inFd_, POLLIN, 0}, {gBridge.wakeRead, POLLIN, 0}};
  int n = poll(p, gBridge.wakeRead >= 0 ? 2 : 1, timeoutMs);
  if (n == 0) return false;
  if (n < 0) return true;  // a signal: the caller looks at it
  if (p[1].revents != 0) DrainWakePipe();
  if (p[0].revents != 0) ReadAvailable();
  return true;
}

KeyCode TerminalConsole::ReadKey(const Screen& screen) {
  Present(screen);
  for (;;) {
    ActOnSignals(screen);
    if (parser_.HasKey()) return parser_.Take();
    if (!WaitAndRead(parser_.Waiting() ? EscapeWait() : -1)) parser_.Timeout();
  }
}

bool TerminalConsole::KeyPressed(const Screen& screen) {
  if (Clock::now() - lastPresent_ >= kPresentInterval) Present(screen);
  ActOnSignals(screen);
  if (!parser_.HasKey()) {
    if (!WaitAndRead(0) && parser_.Waiting() && EscapeWait() == 0) parser_.Timeout();
    ActOnSignals(screen);
  }
  return parser_.HasKey();
}

void TerminalConsole::Bell() { Write("\a"); }

void TerminalConsole::Sleep(int milliseconds) {
  // No time, or less, returns at once: nanosleep takes zero as it is and
  // refuses a negative time.
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void TerminalConsole::WritePlainLine(std::string_view cp437) {
  // A line for the normal screen: leave the full screen first (the next
  // Present comes back to it).
  Restore();
  std::string text(cp437);
  std::replace(text.begin(), text.end(), '\0', ' ');
  Write(Cp437ToUtf8(text) + "\n");
}

void TerminalConsole::Exit(const Screen& screen, int code) {
  // The rows above the cursor (the closing banner) stay above the prompt;
  // they go out while the terminal is still raw, so line ends are exact.
  std::string rows;
  if (setUp_) frame_.RenderRows(screen, screen.cursorRow - 1, &rows);
  Restore(rows);
  std::exit(code);
}

}  // namespace varnelle
