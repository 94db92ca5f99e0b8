#include "entry/choose_item.h"

#include <optional>

#include "text/strings.h"
#include "tui/menu.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr uint8_t kBlink = 0x80;
constexpr uint8_t kRightPointer = 0x10;
constexpr uint8_t kLeftPointer = 0x11;
constexpr uint8_t kSpace = 0x20;

bool IsHotKeyCharacter(uint8_t c) { return c >= 0x21 && c <= 0x7A; }

class ItemChooser {
 public:
  ItemChooser(Tui& tui, const ChoiceList& list)
      : tui_(tui), l_(list), n_(static_cast<int>(list.hotKeys.size())) {}

  void Run(int* index, KeyCode* key) {
    if (n_ == 0) {
      *key = ReadExitKey(tui_.keyboard, l_.exitKeys);
      return;
    }
    // An index with no item (a code the list does not offer) is kept until
    // the user moves the bar, so that leaving the list at once changes nothing.
    int item = (*index < 1 || *index > n_) ? 1 : *index;
    for (;;) {
      KeyCode k = ReadUnderBar(item);
      uint8_t ch = KeyChar(k);
      if (IsHotKeyCharacter(ch)) {
        k = static_cast<KeyCode>((k & 0xFF00) | UpCase(ch));
        item = NextItemWithHotKey(l_.hotKeys, item, static_cast<char>(UpCase(ch)));
        *index = item;
      } else if (std::optional<int> moved = Moved(item, k)) {
        item = *moved;
        *index = item;
      }
      if (FindKey(l_.exitKeys, k) != 0) {
        *key = k;
        return;
      }
    }
  }

 private:
  bool Gap(int item) const { return l_.hotKeys[item - 1] == ' '; }

  // Shows the bar on the item, reads a key, takes the bar away.
  KeyCode ReadUnderBar(int item) {
    Screen& screen = tui_.screen;
    const int r = l_.top + item - 1;
    const int right = l_.column + l_.width - 1;
    ScreenImage under;
    SaveRegion(screen, r, l_.column, 1, l_.width, &under);
    FillAttr(screen, r, l_.column, 1, l_.width, l_.highlightAttr);
    tui_.keyboard.SetCursor(r, l_.column + l_.cursorOffset);
    const bool pointers = !tui_.library.ColourDisplay;
    if (pointers) {
      // Without colours the bar alone may not show: blinking pointers at its ends.
      const uint8_t attr = l_.highlightAttr | kBlink;
      FillRect(screen, r, l_.column, 1, 1, attr, kRightPointer);
      FillRect(screen, r, right, 1, 1, attr, kLeftPointer);
    }
    KeyCode k = tui_.keyboard.ReadKey();
    PutImage(screen, r, l_.column, under);
    if (pointers) {
      FillRect(screen, r, l_.column, 1, 1, KeepAttribute, kSpace);
      FillRect(screen, r, right, 1, 1, KeepAttribute, kSpace);
    }
    return k;
  }

  // The item a movement key takes the bar to; none for other keys.
  std::optional<int> Moved(int index, KeyCode k) const {
    switch (k) {
      case keys::Up:
        if (index == 1) return n_;
        do --index;
        while (index > 1 && Gap(index));
        return index;
      case keys::Down:
        if (index == n_) return 1;
        do ++index;
        while (index < n_ && Gap(index));
        return index;
      case keys::Home: return 1;
      case keys::End: return n_;
      default: return std::nullopt;
    }
  }

  Tui& tui_;
  const ChoiceList& l_;
  const int n_;
};

}  // namespace

void ChooseItem(Tui& tui, const ChoiceList& list, int* index, KeyCode* key) {
  ItemChooser(tui, list).Run(index, key);
}

}  // namespace varnelle
