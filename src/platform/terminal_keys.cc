/*
 * Asks the terminfo library for the colour count and for the bytes behind each key in a fixed
 * table, all through cur_term, the library's global state. LoadTerminalDescription has to succeed
 * first: until then the count is -1 and the list is empty.
 */
#include "platform/terminal_keys.h"

#include <term.h>

namespace varnelle {

namespace {

struct TerminalKey {
  const char* capability;  // terminfo name, e.g. "kLFT5"
  KeyCode key;
};

// The capabilities looked up, with the key each one gives.
constexpr TerminalKey kCapabilities[] = {
    {"kcuu1", keys::Up},       {"kcud1", keys::Down},      {"kcub1", keys::Left},
    {"kcuf1", keys::Right},    {"khome", keys::Home},      {"kend", keys::End},
    {"kpp", keys::PgUp},       {"knp", keys::PgDn},        {"kich1", keys::Ins},
    {"kdch1", keys::Del},      {"kcbt", keys::ShiftTab},   {"kf1", keys::F1},
    {"kf2", keys::F2},         {"kf3", keys::F3},          {"kf4", keys::F4},
    {"kf5", keys::F5},         {"kf6", keys::F6},          {"kf7", keys::F7},
    {"kf8", keys::F8},         {"kf9", keys::F9},          {"kf10", keys::F10},
    {"kLFT5", keys::CtrlLeft}, {"kRIT5", keys::CtrlRight}, {"kHOM5", keys::CtrlHome},
    {"kEND5", keys::CtrlEnd},
};

}  // namespace

bool LoadTerminalDescription(int fd) {
  // Once a description is loaded, later calls ignore fd and $TERM.
  if (cur_term != nullptr) return true;
  int err = 0;
  // Passing &err makes setupterm return its failure; with a null pointer it would print a message
  // and end the process.
  return setupterm(nullptr, fd, &err) == 0;  // OK lives in the curses header
}

int TerminalColours() {
  if (cur_term == nullptr) return -1;
  return tigetnum(const_cast<char*>("colors"));
}

std::vector<std::pair<std::string, KeyCode>> TerminfoKeySequences() {
  std::vector<std::pair<std::string, KeyCode>> out;
  if (cur_term == nullptr) return out;
  for (const TerminalKey& cap : kCapabilities) {
    // tigetstr takes a non-const name in older headers.
    char* value = tigetstr(const_cast<char*>(cap.capability));
    // Null means the capability is absent, -1 that it is no string capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
    // Left as 08h fails the first test, a lone Esc the second.
    if (value[0] != '\x1b' || value[1] == '\0') continue;
    out.emplace_back(value, cap.key);
  }
  return out;
}

}  // namespace varnelle
