/*
 * Copies each screen it is given and hands out scripted keys in order. ReadKey and KeyPressed
 * present first, so Text shows what the program had up when it asked. Running out of keys and Exit
 * both leave by an exception, which the test's caller must catch.
 */
#include "support/script_console.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace varnelle {

void ScriptConsole::TypeText(std::string_view cp437) {
  for (char c : cp437) Type(KeyForCharacter(static_cast<uint8_t>(c)));
}

std::string ScriptConsole::Row(int r) const {
  std::string out;
  for (int c = 1; c <= kScreenColumns; ++c) {
    uint8_t ch = shown_.Char(r, c);
    AppendUtf8(ch == 0 ? U' ' : kCp437ToUnicode[ch], &out);
  }
  return out;
}

std::string ScriptConsole::Text() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    if (r > 1) out.push_back('\n');
    out += Row(r);
  }
  return out;
}

void ScriptConsole::Present(const Screen& screen) {
  shown_ = screen;
  ++presents_;
}

KeyCode ScriptConsole::ReadKey(const Screen& screen) {
  Present(screen);
  if (keys_.empty()) {
    // ADD_FAILURE only records the failure; the throw is what stops the program.
    ADD_FAILURE() << "the program asked for a key after the script ran out; screen:\n" << Text();
    throw ScriptExhausted{};
  }
  KeyCode k = keys_.front().code;
  keys_.pop_front();
  return k;
}

bool ScriptConsole::KeyPressed(const Screen& screen) {
  Present(screen);
  // Looks without taking the key. An Answer key at the front hides typed-ahead keys behind it.
  return !keys_.empty() && keys_.front().typedAhead;
}

void ScriptConsole::Exit(const Screen& screen, int code) {
  Present(screen);
  throw ProgramExit{code};
}

}  // namespace varnelle
