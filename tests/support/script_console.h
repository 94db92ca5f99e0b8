// A console for tests: keys come from a script, the screen can be read
// back as text and attributes. Reading past the end of the script fails the
// test at once instead of hanging.
#ifndef VARNELLE_TESTS_SUPPORT_SCRIPT_CONSOLE_H_
#define VARNELLE_TESTS_SUPPORT_SCRIPT_CONSOLE_H_

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/console.h"

namespace varnelle {

// Thrown when the program asks for a key after the script has run out.
struct ScriptExhausted {};

class ScriptConsole : public Console {
 public:
  explicit ScriptConsole(bool colours = true) : colours_(colours) {}

  // Keys typed ahead: KeyPressed sees them as soon as they are next.
  void Type(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) Type(k);
  }
  void Type(KeyCode key) { keys_.push_back({key, true}); }
  // A key typed only once the program waits for one: KeyPressed (the
  // look at the keyboard while work goes on) does not see it.
  void Answer(KeyCode key) { keys_.push_back({key, false}); }
  // Each character of a code-page-437 text as its key code.
  void TypeText(std::string_view cp437);
  size_t KeysLeft() const { return keys_.size(); }

  // Row r (1-based) of the last screen shown, as UTF-8 (0x00 as a space).
  std::string Row(int r) const;
  // The whole last screen shown, 25 UTF-8 lines joined by '\n'.
  std::string Text() const;
  const Screen& shown() const { return shown_; }
  int presents() const { return presents_; }
  int bells() const { return bells_; }
  int sleptMilliseconds() const { return slept_; }
  const std::vector<std::string>& plainLines() const { return plainLines_; }
  bool monochrome() const { return monochrome_; }
  // Runs the shutdown hook as a hang-up would.
  void HangUp() {
    if (hook_) hook_();
  }

  bool HasColours() const override { return colours_; }
  void SetMonochrome(bool on) override { monochrome_ = on; }
  void Present(const Screen& screen) override;
  KeyCode ReadKey(const Screen& screen) override;
  bool KeyPressed(const Screen& screen) override;
  void Bell() override { ++bells_; }
  void Sleep(int milliseconds) override { slept_ += milliseconds; }
  void WritePlainLine(std::string_view cp437) override { plainLines_.emplace_back(cp437); }
  [[noreturn]] void Exit(const Screen& screen, int code) override;
  void SetShutdownHook(std::function<void()> hook) override { hook_ = std::move(hook); }

 private:
  bool colours_;
  bool monochrome_ = false;
  struct ScriptKey {
    KeyCode code;
    bool typedAhead;
  };
  std::deque<ScriptKey> keys_;
  Screen shown_;
  int presents_ = 0;
  int bells_ = 0;
  int slept_ = 0;
  std::vector<std::string> plainLines_;
  std::function<void()> hook_;
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_SCRIPT_CONSOLE_H_
