// The program's window on the user: it shows video memory, reads keys,
// rings the bell and ends the program. The terminal front and the test
// console implement it.
#ifndef VARNELLE_PLATFORM_CONSOLE_H_
#define VARNELLE_PLATFORM_CONSOLE_H_

#include <functional>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/screen.h"

namespace varnelle {

class Console {
 public:
  virtual ~Console() = default;

  // True when the terminal shows colours: the program then runs as on a
  // colour adapter, otherwise as on a monochrome one.
  virtual bool HasColours() const = 0;

  // Render attributes the way a monochrome adapter shows them (the "M"
  // switch, or a terminal without colours).
  virtual void SetMonochrome(bool on) = 0;

  // Shows video memory and the cursor now.
  virtual void Present(const Screen& screen) = 0;

  // Shows the screen, then waits for a key and returns its BIOS code.
  virtual KeyCode ReadKey(const Screen& screen) = 0;

  // True when a key is waiting (it is not taken). Shows the screen at most
  // about 30 times a second, so that progress bars move.
  virtual bool KeyPressed(const Screen& screen) = 0;

  // The terminal bell; the caller keeps the beep's duration with Sleep.
  virtual void Bell() = 0;
  virtual void Sleep(int milliseconds) = 0;

  // Writes one line of text on the normal terminal screen, for messages
  // printed before the full screen is set up.
  virtual void WritePlainLine(std::string_view cp437) = 0;

  // Ends the program with the given exit code. The terminal front restores
  // the terminal and leaves the rows of the final screen above the cursor
  // on the normal screen; the test console throws ProgramExit.
  [[noreturn]] virtual void Exit(const Screen& screen, int code) = 0;

  // Called, outside any signal handler, when the terminal hangs up or the
  // program is asked to terminate, before the program exits with code 0;
  // the program commits its open catalogue here.
  virtual void SetShutdownHook(std::function<void()> hook) = 0;
};

// Thrown by consoles that do not really end the process (tests).
struct ProgramExit {
  int code;
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_CONSOLE_H_
