// The keys that end every field editor of the entry form.
#ifndef VARNELLE_ENTRY_FORM_KEYS_H_
#define VARNELLE_ENTRY_FORM_KEYS_H_

#include <array>

#include "platform/key_codes.h"

namespace varnelle {

inline constexpr std::array<KeyCode, 8> FormKeys{keys::Tab, keys::ShiftTab, keys::Enter, keys::Esc,
                                                 keys::F1,  keys::F4,       keys::F10,   keys::CtrlEnter};

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_FORM_KEYS_H_
