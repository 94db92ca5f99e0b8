#include "entry/select_value.h"

#include <string>

#include "text/strings.h"
#include "tui/video.h"

namespace varnelle {
namespace {

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

class ValueSelector {
 public:
  ValueSelector(Tui& tui, const SelectField& f) : tui_(tui), f_(f) {}

  // Runs from v; gives the value chosen and leaves the ending key in *key.
  uint8_t Run(uint8_t v, KeyCode* key) {
    FillAttr(tui_.screen, f_.row, f_.column, 1, f_.width, f_.editAttr);
    for (;;) {
      WriteText(tui_.screen, f_.row, f_.column, PadRight(Text(v), f_.width));
      tui_.keyboard.SetCursor(f_.row, f_.column);
      KeyCode k = tui_.keyboard.ReadKey();
      uint8_t ch = KeyChar(k);
      if (IsLetter(ch)) {
        k = static_cast<KeyCode>((k & 0xFF00) | UpCase(ch));
        v = NextStartingWith(v, UpCase(ch));
        continue;
      }
      if (Step(k, &v)) continue;
      *key = k;
      FillAttr(tui_.screen, f_.row, f_.column, 1, f_.width, f_.normalAttr);
      return v;
    }
  }

 private:
  std::string_view Text(uint8_t v) const {
    size_t i = static_cast<size_t>(v - f_.minValue);
    return i < f_.optionTexts.size() ? f_.optionTexts[i] : std::string_view();
  }
  uint8_t After(uint8_t v) const { return v >= f_.maxValue ? f_.minValue : v + 1; }
  uint8_t Before(uint8_t v) const { return v <= f_.minValue ? f_.maxValue : v - 1; }

  // The first value after v (cyclically) whose text starts with the letter;
  // v itself when no other one does.
  uint8_t NextStartingWith(uint8_t v, uint8_t letter) const {
    for (uint8_t w = After(v); w != v; w = After(w)) {
      std::string_view text = Text(w);
      if (!text.empty() && UpCase(static_cast<uint8_t>(text[0])) == letter) return w;
    }
    return v;
  }

  // A key that does not end the selector: true, *v stepped when it is
  // Space or Backspace.
  bool Step(KeyCode k, uint8_t* v) const {
    switch (k) {
      case keys::Space: *v = After(*v); return true;
      case keys::Backspace: *v = Before(*v); return true;
      case keys::Up: return f_.edges.up == 0;
      case keys::Right: return f_.edges.right == 0;
      case keys::Down: return f_.edges.down == 0;
      case keys::Left: return f_.edges.left == 0;
      default: return FindKey(f_.exitKeys, k) == 0;
    }
  }

  Tui& tui_;
  const SelectField& f_;
};

}  // namespace

void SelectValue(Tui& tui, const SelectField& field, uint8_t* value, KeyCode* key, bool* changed) {
  if (*value < field.minValue || *value > field.maxValue) *value = field.minValue;
  uint8_t v = ValueSelector(tui, field).Run(*value, key);
  if (v != *value) {
    *changed = true;
    *value = v;
  }
}

}  // namespace varnelle
