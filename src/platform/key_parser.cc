#include "platform/key_parser.h"

#include "text/cp437.h"

namespace varnelle {

namespace {

// Escape sequences longer than this are never keys; the rest of such a
// sequence is skipped without being kept.
constexpr size_t kMaxSequence = 64;

constexpr uint8_t kEsc = 0x1B;

// xterm's modifier parameter is 1 plus these bits.
constexpr long kShiftBit = 1;
constexpr long kCtrlBit = 4;

long ModifierBits(long param) { return param >= 1 ? param - 1 : 0; }

// The scan code of the key that carries an ASCII character.
uint8_t ScanOf(uint8_t ascii) { return static_cast<uint8_t>(KeyForCharacter(ascii) >> 8); }

KeyCode CtrlLetter(uint8_t letter) {
  uint8_t upper = static_cast<uint8_t>(letter & ~0x20);
  return static_cast<KeyCode>((ScanOf(upper) << 8) | (upper & 0x1F));
}

// A cursor key, plain or with Ctrl, as the enhanced BIOS keyboard gives it.
struct NavKey {
  KeyCode plain;
  KeyCode ctrl;
};
constexpr NavKey kNavUp{keys::Up, 0x8D00};
constexpr NavKey kNavDown{keys::Down, 0x9100};
constexpr NavKey kNavLeft{keys::Left, keys::CtrlLeft};
constexpr NavKey kNavRight{keys::Right, keys::CtrlRight};
constexpr NavKey kNavHome{keys::Home, keys::CtrlHome};
constexpr NavKey kNavEnd{keys::End, keys::CtrlEnd};
constexpr NavKey kNavPgUp{keys::PgUp, 0x8400};
constexpr NavKey kNavPgDn{keys::PgDn, 0x7600};
constexpr NavKey kNavIns{keys::Ins, 0x9200};
constexpr NavKey kNavDel{keys::Del, 0x9300};

KeyCode Nav(const NavKey& k, long modifierParam) {
  return (ModifierBits(modifierParam) & kCtrlBit) ? k.ctrl : k.plain;
}

// Function key n (1-12) with Shift, Ctrl or Alt, as the BIOS numbers them.
KeyCode FunctionKey(int n, long modifierParam) {
  long bits = ModifierBits(modifierParam);
  int scan;
  if (n <= 10) {
    scan = 0x3B + n - 1;
    if (bits & kCtrlBit) scan = 0x5E + n - 1;
    else if (bits & 2) scan = 0x68 + n - 1;
    else if (bits & kShiftBit) scan = 0x54 + n - 1;
  } else {
    scan = 0x85 + n - 11;
    if (bits & kCtrlBit) scan = 0x89 + n - 11;
    else if (bits & 2) scan = 0x8B + n - 11;
    else if (bits & kShiftBit) scan = 0x87 + n - 11;
  }
  return static_cast<KeyCode>(scan << 8);
}

// The numeric parameters of a CSI sequence (the bytes between "Esc [" and
// the final byte); sub-parameters after ':' are ignored. Missing values
// are 0. Returns false for private or intermediate-byte forms.
bool ParseParams(std::string_view text, std::vector<long>* params) {
  params->assign(1, 0);
  bool sub = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      if (sub) continue;
      long& v = params->back();
      if (v < 100000) v = v * 10 + (ch - '0');
    } else if (ch == ';') {
      params->push_back(0);
      sub = false;
    } else if (ch == ':') {
      sub = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void KeyParser::AddSequence(std::string_view bytes, KeyCode key) { extra_.emplace_back(std::string(bytes), key); }

void KeyParser::Feed(std::string_view bytes) {
  for (char ch : bytes) Step(static_cast<uint8_t>(ch));
}

bool KeyParser::Waiting() const { return state_ != State::kGround; }

void KeyParser::Timeout() {
  if (state_ == State::kEscape) {
    // An Esc typed during a paste that never ended: the paste is over.
    pasting_ = false;
    Emit(keys::Esc);
  }
  state_ = State::kGround;
  sequence_.clear();
}

KeyCode KeyParser::Take() {
  KeyCode k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyParser::Emit(KeyCode key) { keys_.push_back(key); }

void KeyParser::Step(uint8_t b) {
  if (state_ != State::kGround && state_ != State::kUtf8 && state_ != State::kString) {
    if (sequence_.size() < kMaxSequence) {
      sequence_.push_back(static_cast<char>(b));
    } else {
      sequenceTooLong_ = true;
    }
  }
  switch (state_) {
    case State::kGround:
      Ground(b);
      break;
    case State::kEscape:
      Escape(b);
      break;
    case State::kEscIntermediate:
      if (b >= 0x20 && b <= 0x2F) break;
      if (b >= 0x30 && b <= 0x7E) {
        FinishSequence(0);
      } else {
        FinishSequence(0);
        Ground(b);
      }
      break;
    case State::kCsi:
      Csi(b);
      break;
    case State::kCsiLinuxFKey:
      if (MatchExtra()) break;
      FinishSequence(b >= 'A' && b <= 'E' ? FunctionKey(b - 'A' + 1, 1) : 0);
      break;
    case State::kSs3:
      if (MatchExtra()) break;
      if ((b >= '0' && b <= '9') || b == ';') break;  // a modifier, as old terminals send it
      switch (b) {
        case 'P': case 'Q': case 'R': case 'S': FinishSequence(FunctionKey(b - 'P' + 1, 1)); break;
        case 'A': FinishSequence(keys::Up); break;
        case 'B': FinishSequence(keys::Down); break;
        case 'C': FinishSequence(keys::Right); break;
        case 'D': FinishSequence(keys::Left); break;
        case 'H': FinishSequence(keys::Home); break;
        case 'F': FinishSequence(keys::End); break;
        case 'M': FinishSequence(keys::Enter); break;
        default:
          if (b < 0x20 || b > 0x7E) {
            FinishSequence(0);
            Ground(b);
          } else {
            FinishSequence(0);
          }
      }
      break;
    case State::kString:
      if (b == 0x07) {
        state_ = State::kGround;
      } else if (b == kEsc) {
        state_ = State::kStringEsc;
      } else if (b == 0x18 || b == 0x1A) {
        state_ = State::kGround;  // CAN and SUB cancel the string
      }
      break;
    case State::kStringEsc:
      if (b == '\\') {
        FinishSequence(0);
      } else {
        // Esc ended the string and starts a sequence of its own.
        sequence_.assign({static_cast<char>(kEsc), static_cast<char>(b)});
        state_ = State::kEscape;
        Escape(b);
      }
      break;
    case State::kUtf8:
      Utf8(b);
      break;
  }
}

void KeyParser::Ground(uint8_t b) {
  bool afterCr = pasteAfterCr_;
  pasteAfterCr_ = false;
  if (b == kEsc) {
    state_ = State::kEscape;
    sequence_.assign(1, static_cast<char>(kEsc));
    sequenceTooLong_ = false;
    return;
  }
  if (pasting_) {
    // Pasted text arrives as typed characters; line ends become Enter
    // (CR LF once), other control bytes are dropped.
    if (b == 0x0D) {
      Emit(keys::Enter);
      pasteAfterCr_ = true;
      return;
    }
    if (b == 0x0A) {
      if (!afterCr) Emit(keys::Enter);
      return;
    }
    if (b == 0x09) {
      Emit(keys::Tab);
      return;
    }
    if (b < 0x20 || b == 0x7F) return;
  }
  if (b >= 0x20 && b <= 0x7E) {
    Emit(KeyForCharacter(b));
    return;
  }
  switch (b) {
    case 0x0D: Emit(keys::Enter); return;
    case 0x0A: Emit(keys::CtrlEnter); return;
    case 0x09: Emit(keys::Tab); return;
    case 0x08:
    case 0x7F: Emit(keys::Backspace); return;
    case 0x00: return;
    default: break;
  }
  if (b < 0x20) {
    // Ctrl+letter and Ctrl+\ ] ^ _: the character with the key's scan code.
    Emit(static_cast<KeyCode>((ScanOf(static_cast<uint8_t>(b + 0x40)) << 8) | b));
    return;
  }
  // The first byte of a UTF-8 character; anything else is not text.
  if (b >= 0xC2 && b <= 0xDF) {
    utf8Left_ = 1;
    utf8Code_ = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8Left_ = 2;
    utf8Code_ = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8Left_ = 3;
    utf8Code_ = b & 0x07;
  } else {
    return;
  }
  utf8Length_ = utf8Left_ + 1;
  state_ = State::kUtf8;
}

void KeyParser::Utf8(uint8_t b) {
  if ((b & 0xC0) != 0x80) {
    state_ = State::kGround;  // a broken character is dropped
    Ground(b);
    return;
  }
  utf8Code_ = (utf8Code_ << 6) | (b & 0x3F);
  if (--utf8Left_ > 0) return;
  state_ = State::kGround;
  static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (utf8Code_ < kSmallest[utf8Length_] || utf8Code_ > 0x10FFFF ||
      (utf8Code_ >= 0xD800 && utf8Code_ <= 0xDFFF)) {
    return;  // overlong forms and surrogates are not characters
  }
  EmitCharacter(utf8Code_);
}

void KeyParser::EmitCharacter(uint32_t codepoint) {
  if (codepoint < 0x80) {
    // DEL never comes here: UTF-8 forms of ASCII are overlong, and a reported
    // code 127 is Backspace.
    if (codepoint >= 0x20) Emit(KeyForCharacter(static_cast<uint8_t>(codepoint)));
    return;
  }
  // Only the characters of the upper half: the PC glyphs of the control
  // bytes would be read as control keys.
  int c = UnicodeToCp437(static_cast<char32_t>(codepoint));
  if (c >= 0x80) Emit(static_cast<KeyCode>(c));
}

void KeyParser::Escape(uint8_t b) {
  switch (b) {
    case '[': state_ = State::kCsi; return;
    case 'O': state_ = State::kSs3; return;
    case ']': case 'P': case 'X': case '^': case '_': state_ = State::kString; return;
    case kEsc:
      // The first Esc stood alone; the second may start a sequence.
      if (!pasting_) Emit(keys::Esc);
      sequence_.assign(1, static_cast<char>(kEsc));
      return;
    default: break;
  }
  if (b >= 0x20 && b <= 0x2F) {
    state_ = State::kEscIntermediate;
    return;
  }
  if (b > 0x20 && b < 0x7F) {
    // Alt+letter as the BIOS gives it (scan code, no character); other
    // Esc-character pairs mean nothing here.
    bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
    FinishSequence(letter ? static_cast<KeyCode>(ScanOf(b) << 8) : 0);
    return;
  }
  // Esc followed by a control byte: the Esc key, then that byte.
  state_ = State::kGround;
  sequence_.clear();
  if (!pasting_) Emit(keys::Esc);
  Ground(b);
}

void KeyParser::Csi(uint8_t b) {
  if (b >= 0x20 && b <= 0x3F) return;  // parameter and intermediate bytes
  if (b >= 0x40 && b <= 0x7E) {
    if (b == '[' && sequence_.size() == 3) {
      state_ = State::kCsiLinuxFKey;
      return;
    }
    FinishCsi(b);
    return;
  }
  // A control byte breaks the sequence off; the byte counts on its own.
  FinishSequence(0);
  Ground(b);
}

bool KeyParser::MatchExtra() {
  if (sequenceTooLong_) return false;
  for (const auto& [bytes, key] : extra_) {
    if (bytes == sequence_) {
      FinishSequence(key);
      return true;
    }
  }
  return false;
}

void KeyParser::FinishCsi(uint8_t final) {
  if (MatchExtra()) return;
  std::vector<long> p;
  std::string_view body(sequence_);
  body = body.substr(2, body.size() - 3);
  if (sequenceTooLong_ || !ParseParams(body, &p)) {
    FinishSequence(0);
    return;
  }
  long mod = p.size() > 1 ? p[1] : 1;
  switch (final) {
    case 'A': FinishSequence(Nav(kNavUp, mod)); return;
    case 'B': FinishSequence(Nav(kNavDown, mod)); return;
    case 'C': FinishSequence(Nav(kNavRight, mod)); return;
    case 'D': FinishSequence(Nav(kNavLeft, mod)); return;
    case 'H': FinishSequence(Nav(kNavHome, mod)); return;
    case 'F': FinishSequence(Nav(kNavEnd, mod)); return;
    case 'Z': FinishSequence(keys::ShiftTab); return;
    case 'P': case 'Q': case 'R': case 'S':
      FinishSequence(p[0] <= 1 ? FunctionKey(final - 'P' + 1, mod) : 0);
      return;
    case 'u':
      FinishSequence(0);
      EmitModified(p[0], mod);
      return;
    case '~':
      break;
    default:
      FinishSequence(0);
      return;
  }
  switch (p[0]) {
    case 1: case 7: FinishSequence(Nav(kNavHome, mod)); return;
    case 2: FinishSequence(Nav(kNavIns, mod)); return;
    case 3: FinishSequence(Nav(kNavDel, mod)); return;
    case 4: case 8: FinishSequence(Nav(kNavEnd, mod)); return;
    case 5: FinishSequence(Nav(kNavPgUp, mod)); return;
    case 6: FinishSequence(Nav(kNavPgDn, mod)); return;
    case 11: case 12: case 13: case 14: case 15: FinishSequence(FunctionKey(static_cast<int>(p[0]) - 10, mod)); return;
    case 17: case 18: case 19: case 20: case 21: FinishSequence(FunctionKey(static_cast<int>(p[0]) - 11, mod)); return;
    case 23: case 24: FinishSequence(FunctionKey(static_cast<int>(p[0]) - 12, mod)); return;
    case 27:
      FinishSequence(0);
      if (p.size() > 2) EmitModified(p[2], mod);
      return;
    case 200:
      FinishSequence(0);
      pasting_ = true;
      return;
    case 201:
      FinishSequence(0);
      pasting_ = false;
      return;
    default:
      FinishSequence(0);
      return;
  }
}

void KeyParser::FinishSequence(KeyCode key) {
  state_ = State::kGround;
  sequence_.clear();
  sequenceTooLong_ = false;
  // Keys inside pasted text are never commands.
  if (key != 0 && !pasting_) Emit(key);
}

void KeyParser::EmitModified(long code, long mods) {
  if (pasting_) return;
  long bits = ModifierBits(mods);
  switch (code) {
    case 13: Emit((bits & kCtrlBit) ? keys::CtrlEnter : keys::Enter); return;
    case 9: Emit((bits & kShiftBit) ? keys::ShiftTab : keys::Tab); return;
    case 27: Emit(keys::Esc); return;
    case 8: case 127: Emit(keys::Backspace); return;
    default: break;
  }
  bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (letter && (bits & kCtrlBit)) {
    Emit(CtrlLetter(static_cast<uint8_t>(code)));
    return;
  }
  if (code >= 'a' && code <= 'z' && (bits & kShiftBit)) code -= 0x20;
  if (code > 0) EmitCharacter(static_cast<uint32_t>(code));
}

}  // namespace varnelle
