/*
 * Steps through a numbered list inside the page shown and flags a redraw when a key would leave
 * it, with RunScrollLoop calling the list's procedures.
 */
#include "tui/scroll_list.h"

namespace varnelle {

bool EndsScrollList(KeyCode key, KeyList exitKeys, bool acceptChars, uint8_t firstAccepted) {
  // Exit keys count even when characters are not accepted; 122 below is the letter z.
  if (FindKey(exitKeys, key) != 0) return true;
  uint8_t c = KeyChar(key);
  return acceptChars && c >= firstAccepted && c <= 122;
}

void RunIndexList(Keyboard& kb, IndexScrollList& list, KeyCode* key) {
  // At a page edge current stays put and only redraw is set; redrawPage then receives the key and
  // shifts the page.
  auto move = [&list](KeyCode k) {
    switch (k) {
      case keys::Up:
        if (list.current > list.top) {
          --list.current;
        } else if (list.top > 1) {
          list.redraw = true;
        }
        return true;
      case keys::Down:
        if (list.current < list.last) {
          ++list.current;
        } else if (list.last < list.count) {
          list.redraw = true;
        }
        return true;
      case keys::Home:
        if (list.current != list.top) {
          list.current = list.top;
        } else if (list.current > 1) {
          list.redraw = true;
        }
        return true;
      case keys::End:
        if (list.current != list.last) {
          list.current = list.last;
        } else if (list.current < list.count) {
          list.redraw = true;
        }
        return true;
      default:
        return false;
    }
  };
  // The indexed lists take no space: it neither moves nor ends them.
  RunScrollLoop(kb, list, key, 33, [] {}, move);
}

void TopFromIndex(IndexScrollList& list, int n) {
  // Clamping keeps a negative n from moving top past current. With current 10, n = 3 gives 7; with
  // current 3 it gives 1.
  n = n < 0 ? 0 : (n > 255 ? 255 : n);
  list.top = n < list.current ? static_cast<uint16_t>(list.current - n) : 1;
}

}  // namespace varnelle
