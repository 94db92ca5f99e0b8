// Turns the bytes a terminal sends into BIOS key codes: control bytes,
// UTF-8 characters, escape sequences of the xterm family (and any extra
// sequences the terminal's description names), bracketed paste.
#ifndef VARNELLE_PLATFORM_KEY_PARSER_H_
#define VARNELLE_PLATFORM_KEY_PARSER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

namespace varnelle {

// How long a lone Esc may wait for the rest of a sequence before it counts
// as the Esc key.
inline constexpr int kEscapeDelayMilliseconds = 25;

class KeyParser {
 public:
  // An escape sequence, exactly as a terminal sends it, that gives a key;
  // it is tried before the built-in decoding of that sequence. Only the
  // Esc [ and Esc O forms of up to 64 bytes are looked up; other bytes never
  // match.
  void AddSequence(std::string_view bytes, KeyCode key);

  void Feed(std::string_view bytes);

  // True while the bytes fed so far end inside an unfinished sequence (a
  // lone Esc among them): the caller waits kEscapeDelayMilliseconds for more
  // and then calls Timeout.
  bool Waiting() const;
  // No more bytes came: a lone Esc becomes the Esc key, an unfinished
  // sequence or character is dropped.
  void Timeout();

  bool HasKey() const { return !keys_.empty(); }
  KeyCode Take();

 private:
  enum class State {
    kGround,
    kEscape,        // after Esc
    kEscIntermediate,  // Esc, then bytes 0x20-0x2F
    kCsi,           // Esc [
    kCsiLinuxFKey,  // Esc [ [ : the Linux console's F1-F5
    kSs3,           // Esc O
    kString,        // Esc ] / P / X / ^ / _ up to the string terminator
    kStringEsc,     // Esc inside such a string
    kUtf8,          // inside a multi-byte character
  };

  void Step(uint8_t b);
  void Ground(uint8_t b);
  void Escape(uint8_t b);
  void Csi(uint8_t b);
  void Utf8(uint8_t b);
  // Ends the current escape sequence and emits its key, if any.
  void FinishSequence(KeyCode key);
  void FinishCsi(uint8_t final);
  void Emit(KeyCode key);
  void EmitCharacter(uint32_t codepoint);
  // A key reported as a character code with xterm modifiers (kitty's
  // CSI code;mods u and modifyOtherKeys' CSI 27;mods;code ~).
  void EmitModified(long code, long mods);
  bool MatchExtra();

  State state_ = State::kGround;
  std::string sequence_;         // raw bytes of the current escape sequence
  bool sequenceTooLong_ = false;  // more than kMaxSequence bytes: unknown
  uint32_t utf8Code_ = 0;
  int utf8Left_ = 0;
  int utf8Length_ = 0;
  bool pasting_ = false;
  bool pasteAfterCr_ = false;
  std::vector<std::pair<std::string, KeyCode>> extra_;
  std::deque<KeyCode> keys_;
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_KEY_PARSER_H_
