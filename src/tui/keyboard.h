// Keyboard, cursor and sound: the BIOS services the program uses, over the
// console and the screen's cursor.
#ifndef VARNELLE_TUI_KEYBOARD_H_
#define VARNELLE_TUI_KEYBOARD_H_

#include <cstdint>
#include <span>

#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/screen.h"

namespace varnelle {

// The keys that end a menu or a list.
using KeyList = std::span<const KeyCode>;

// 1-based position of the first equal key in the list, 0 when absent.
int FindKey(KeyList list, KeyCode key);

class Keyboard {
 public:
  Keyboard(Screen& screen, Console& console) : screen_(screen), console_(console) {}

  // Waits for a key (the screen is shown first); grey-key 0xE0 folded to 0.
  KeyCode ReadKey();
  bool KeyPressed();
  // Shows the screen now (notices that must be seen while work goes on).
  void Present();

  void SetCursor(int row, int col);
  // Row in the high byte, column in the low byte, both 1-based.
  uint16_t GetCursor() const;
  uint16_t GetCursorShape() const;
  void SetCursorShape(uint16_t shape);

  // Scrolls a rectangle by lines rows, up (direction 0) or down (1),
  // filling the freed rows with spaces in attr.
  void ScrollWindow(int row, int col, int height, int width, int lines, int direction, uint8_t attr);
  // Sets the video mode again: clears the screen and homes the cursor.
  void ResetVideoMode();

  // 880 Hz for 60 ms, then 440 Hz for 60 ms: the bell and a 120 ms pause.
  void Beep();
  void Sound(int hz);
  void NoSound();
  void Delay(int milliseconds);

  Screen& screen() { return screen_; }
  Console& console() { return console_; }

  // Speaker model (no audible effect on a terminal).
  bool speakerOn() const { return speakerOn_; }
  uint16_t speakerDivisor() const { return speakerDivisor_; }
  // How often the speaker was connected to the timer (square-wave mode set).
  int speakerConnections() const { return speakerConnections_; }

 private:
  Screen& screen_;
  Console& console_;
  bool speakerOn_ = false;
  uint16_t speakerDivisor_ = 0;
  int speakerConnections_ = 0;
};

}  // namespace varnelle

#endif  // VARNELLE_TUI_KEYBOARD_H_
