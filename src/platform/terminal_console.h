// The console on a real terminal: raw mode and the alternate screen, keys
// through KeyParser, frames through FrameWriter, and a terminal put back as
// it was on every way out (Exit, hang-up, termination, interrupt, exit(),
// and every other signal that ends the program) and while the program is
// stopped from outside.
#ifndef VARNELLE_PLATFORM_TERMINAL_CONSOLE_H_
#define VARNELLE_PLATFORM_TERMINAL_CONSOLE_H_

#include <sys/ioctl.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/frame_writer.h"
#include "platform/key_parser.h"

namespace varnelle {

// The calls the console makes for its terminal's modes and window size.
// Tests put in their own to cut them short: on a pseudo-terminal they never
// wait, so a signal never interrupts them there.
struct TerminalCalls {
  std::function<int(int fd, termios* modes)> getModes = tcgetattr;
  std::function<int(int fd, int when, const termios* modes)> setModes = tcsetattr;
  std::function<int(int fd, winsize* size)> getWindowSize = [](int fd, winsize* size) {
    return ioctl(fd, TIOCGWINSZ, size);
  };
};

class TerminalConsole : public Console {
 public:
  // Reads keys from inFd and draws on outFd, normally the same terminal.
  // The terminal itself is left alone until the first Present. A call cut
  // short by a signal is made again.
  explicit TerminalConsole(int inFd = 0, int outFd = 1, TerminalCalls calls = {});
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool HasColours() const override { return hasColours_; }
  // A terminal without colours always shows the monochrome looks: colour
  // attributes asked for by a switch would come out unreadable there.
  void SetMonochrome(bool on) override { frame_.SetMonochrome(on || !hasColours_); }
  void Present(const Screen& screen) override;
  KeyCode ReadKey(const Screen& screen) override;
  bool KeyPressed(const Screen& screen) override;
  void Bell() override;
  void Sleep(int milliseconds) override;
  void WritePlainLine(std::string_view cp437) override;
  [[noreturn]] void Exit(const Screen& screen, int code) override;
  void SetShutdownHook(std::function<void()> hook) override { hook_ = std::move(hook); }

  // Puts the terminal back as it was (normal screen, modes, termios); safe
  // to call more than once and from the exit path.
  void Restore();

 private:
  using Clock = std::chrono::steady_clock;

  void SetUp();
  // Raw modes, the full screen and its modes; the next frame is whole.
  void EnterFullScreen();
  // Back from a stop: the terminal set up again and the screen repainted.
  void Resume(const Screen& screen);
  // The bytes that leave the full screen and its modes.
  std::string RestoreSequence() const;
  // Restore, with text for the normal screen sent in the same write.
  void Restore(std::string_view normalScreenText);
  void Write(std::string_view bytes);
  // Waits until the window holds 80 x 25 cells, showing a notice meanwhile;
  // after a resize (or the notice) the next frame is whole.
  void WaitForLargeWindow();
  bool WindowLargeEnough(int* rows, int* cols) const;
  // Hang-up, termination or interrupt noted by the signal handler: runs the
  // hook, restores the terminal and exits with code 0. Back from a stop:
  // sets the terminal up again and repaints.
  void ActOnSignals(const Screen& screen);
  [[noreturn]] void ShutDown();
  // Waits up to timeoutMs (-1: for ever) for input or a signal, then reads
  // what came. Returns false on a timeout.
  bool WaitAndRead(int timeoutMs);
  void ReadAvailable();
  // Milliseconds left before a lone Esc counts as the key.
  int EscapeWait() const;

  int inFd_;
  int outFd_;
  TerminalCalls calls_;
  bool hasColours_ = true;
  bool xtermKeys_ = false;  // the terminal takes xterm's key-mode requests
  bool setUp_ = false;
  bool haveSaved_ = false;
  termios saved_{};
  termios raw_{};
  FrameWriter frame_;
  KeyParser parser_;
  std::function<void()> hook_;
  bool shuttingDown_ = false;
  Clock::time_point lastPresent_{};
  Clock::time_point lastByte_{};
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_TERMINAL_CONSOLE_H_
