#include "tui/keyboard.h"

#include <algorithm>

namespace varnelle {

int FindKey(KeyList list, KeyCode key) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == key) return static_cast<int>(i) + 1;
  }
  return 0;
}

KeyCode Keyboard::ReadKey() {
  KeyCode k = console_.ReadKey(screen_);
  // The grey cursor keys come with 0xE0 as their character; they must equal
  // the keypad's. A key without a scan code is the typed character 0xE0
  // itself (alpha), which stays.
  if (KeyChar(k) == 0xE0 && (k >> 8) != 0) k &= 0xFF00;
  return k;
}

bool Keyboard::KeyPressed() { return console_.KeyPressed(screen_); }

void Keyboard::Present() { console_.Present(screen_); }

void Keyboard::SetCursor(int row, int col) {
  screen_.cursorRow = static_cast<uint8_t>(std::clamp(row, 0, 255));
  screen_.cursorCol = static_cast<uint8_t>(std::clamp(col, 0, 255));
}

uint16_t Keyboard::GetCursor() const {
  return static_cast<uint16_t>((screen_.cursorRow << 8) | screen_.cursorCol);
}

uint16_t Keyboard::GetCursorShape() const { return screen_.cursorShape; }

void Keyboard::SetCursorShape(uint16_t shape) { screen_.cursorShape = shape; }

void Keyboard::ScrollWindow(int row, int col, int height, int width, int lines, int direction,
                            uint8_t attr) {
  int top = std::max(row, 1), left = std::max(col, 1);
  int bottom = std::min(row + height - 1, kScreenRows), right = std::min(col + width - 1, kScreenColumns);
  if (top > bottom || left > right) return;
  int h = bottom - top + 1;
  // As the BIOS does: 0 lines, or more than the window holds, blanks it all.
  if (lines <= 0 || lines > h) lines = h;
  auto copyRow = [&](int to, int from) {
    for (int x = left; x <= right; ++x) {
      screen_.Char(to, x) = screen_.Char(from, x);
      screen_.Attr(to, x) = screen_.Attr(from, x);
    }
  };
  auto blankRow = [&](int r) {
    for (int x = left; x <= right; ++x) {
      screen_.Char(r, x) = ' ';
      screen_.Attr(r, x) = attr;
    }
  };
  if (direction == 0) {
    for (int r = top; r + lines <= bottom; ++r) copyRow(r, r + lines);
    for (int r = bottom - lines + 1; r <= bottom; ++r) blankRow(r);
  } else {
    for (int r = bottom; r - lines >= top; --r) copyRow(r, r - lines);
    for (int r = top; r < top + lines; ++r) blankRow(r);
  }
}

void Keyboard::ResetVideoMode() {
  for (size_t i = 0; i < screen_.memory.size(); i += 2) {
    screen_.memory[i] = ' ';
    screen_.memory[i + 1] = 0x07;
  }
  screen_.cursorRow = 1;
  screen_.cursorCol = 1;
}

void Keyboard::Beep() {
  // A beep calls attention to what was just drawn: show it with the bell.
  console_.Present(screen_);
  // The terminal's bell stands for the two tones; their time is kept.
  console_.Bell();
  Sound(880);
  Delay(60);
  Sound(440);
  Delay(60);
  NoSound();
}

void Keyboard::Sound(int hz) {
  if (hz <= 18) return;
  if (!speakerOn_) {
    speakerOn_ = true;
    ++speakerConnections_;
  }
  speakerDivisor_ = static_cast<uint16_t>(1193180 / hz);
}

void Keyboard::NoSound() { speakerOn_ = false; }

void Keyboard::Delay(int milliseconds) {
  if (milliseconds <= 0) return;
  console_.Sleep(milliseconds);
}

}  // namespace varnelle
