#include "tui/menu.h"

#include <algorithm>

#include "text/strings.h"
#include "tui/video.h"

namespace varnelle {
namespace {

// The boxed items of the main menu: the highlight colours only the inside
// of the box.
constexpr int kBoxedItemWidth = 24;
constexpr uint8_t kBlink = 0x80;
constexpr uint8_t kRightPointer = 0x10;
constexpr uint8_t kLeftPointer = 0x11;

class MenuEngine {
 public:
  MenuEngine(Tui& tui, const MenuLayout& layout)
      : tui_(tui),
        m_(layout),
        n_(static_cast<int>(layout.hotKeys.size())),
        perColumn_(std::max(1, layout.perColumn)) {}

  void Run(int* item, KeyCode* key) {
    if (n_ == 0) {
      *key = ReadExitKey(tui_.keyboard, m_.exitKeys);
      return;
    }
    int current = (*item >= 1 && *item <= n_) ? *item : 1;
    DrawHighlight(current);
    KeyCode k = 0;
    for (;;) {
      k = tui_.keyboard.ReadKey();
      int next = current;
      uint8_t ch = KeyChar(k);
      if (ch >= 0x21 && ch <= 0x7A) {
        next = NextItemWithHotKey(m_.hotKeys, current, static_cast<char>(UpCase(ch)));
      } else if (!Move(k, current, &next)) {
        break;
      }
      if (next != current) {
        RemoveHighlight();
        current = next;
        DrawHighlight(current);
      }
    }
    RemoveHighlight();
    *item = current;
    *key = k;
  }

 private:
  bool Empty(int item) const { return m_.hotKeys[item - 1] == ' '; }

  // Handles a key that is not a hot key. False when it ends the menu; *next
  // is then left at current.
  bool Move(KeyCode k, int current, int* next) {
    KeyCode direction = k;
    int candidate = current;
    if (k == keys::Home || k == keys::End) {
      candidate = k == keys::Home ? 1 : n_;
      direction = k == keys::Home ? keys::Down : keys::Up;
    } else if (k == keys::Up || k == keys::Down || k == keys::Left || k == keys::Right) {
      if (!Step(direction, current, &candidate)) return false;
    } else {
      return FindKey(m_.exitKeys, k) == 0;
    }
    // Empty slots are passed over in the same direction; a menu of empty
    // slots only keeps its item.
    for (int guard = 0; Empty(candidate); ++guard) {
      if (guard >= n_) {
        candidate = current;
        break;
      }
      if (!Step(direction, candidate, &candidate)) return false;
    }
    *next = candidate;
    return true;
  }

  // One grid step from item; false when an edge exit ends the menu.
  bool Step(KeyCode k, int item, int* next) const {
    const EdgeExits& edge = m_.edgeExits;
    int moved = item;
    switch (k) {
      case keys::Up:
        if (edge.up && (item - 1) % perColumn_ == 0) return false;
        moved = item > 1 ? item - 1 : n_;
        break;
      case keys::Down:
        if (edge.down && item % perColumn_ == 0) return false;
        moved = item < n_ ? item + 1 : 1;
        break;
      case keys::Left:
        if (item > perColumn_) {
          moved = item - perColumn_;
        } else if (edge.left) {
          return false;
        } else {
          moved = item + n_ - perColumn_;
        }
        break;
      case keys::Right:
        if (item + perColumn_ <= n_) {
          moved = item + perColumn_;
        } else if (edge.right) {
          return false;
        } else {
          moved = item + perColumn_ - n_;
        }
        break;
      default:
        break;
    }
    // A grid whose last column is short can wrap outside the items.
    *next = (moved >= 1 && moved <= n_) ? moved : item;
    return true;
  }

  void ItemCell(int item, int* row, int* col) const {
    int gridRow = (item - 1) % perColumn_;
    int gridColumn = (item - 1) / perColumn_;
    *row = m_.top + gridRow * (m_.itemHeight + m_.rowGap);
    *col = m_.left + gridColumn * (m_.itemWidth + m_.colGap);
  }

  void DrawHighlight(int item) {
    Screen& screen = tui_.screen;
    ItemCell(item, &row_, &col_);
    SaveRegion(screen, row_, col_, m_.itemHeight, m_.itemWidth, &under_);
    if (m_.itemWidth == kBoxedItemWidth) {
      FillAttr(screen, row_ + 1, col_ + 2, m_.itemHeight - 2, m_.itemWidth - 4, m_.highlightAttr);
    } else {
      FillAttr(screen, row_, col_ + 2, m_.itemHeight, m_.itemWidth - 2, m_.highlightAttr);
    }
    tui_.keyboard.SetCursor(row_ + m_.cursorRow, col_ + m_.cursorCol);
    if (!tui_.library.ColourDisplay) {
      // Without colours the highlight alone may not show: blinking pointers
      // down both sides of the item.
      uint8_t attr = m_.highlightAttr | kBlink;
      FillRect(screen, row_, col_, m_.itemHeight, 1, attr, kRightPointer);
      FillRect(screen, row_, col_ + m_.itemWidth - 1, m_.itemHeight, 1, attr, kLeftPointer);
    }
  }

  void RemoveHighlight() { PutImage(tui_.screen, row_, col_, under_); }

  Tui& tui_;
  const MenuLayout& m_;
  const int n_;
  const int perColumn_;
  int row_ = 1;  // top-left cell of the highlighted item
  int col_ = 1;
  ScreenImage under_;  // the cells under the highlight
};

}  // namespace

KeyCode ReadExitKey(Keyboard& keyboard, KeyList exitKeys) {
  KeyCode k;
  do k = keyboard.ReadKey();
  while (FindKey(exitKeys, k) == 0);
  return k;
}

int NextItemWithHotKey(std::string_view hotKeys, int current, char hot) {
  const int n = static_cast<int>(hotKeys.size());
  for (int step = 1; step < n; ++step) {
    int candidate = (current - 1 + step) % n + 1;
    if (hotKeys[candidate - 1] == hot) return candidate;
  }
  return current;
}

void RunMenu(Tui& tui, const MenuLayout& layout, int* item, KeyCode* key) {
  MenuEngine(tui, layout).Run(item, key);
}

}  // namespace varnelle
