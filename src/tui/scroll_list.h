// The key loop of every scrolling list. The engine keeps the position (first
// item shown, current item, last item shown) and moves the current item
// within the page; whatever changes the page is handed, with its key, to the
// caller's redraw procedure at the start of the next pass. The data that the
// procedures need is whatever they capture.
#ifndef VARNELLE_TUI_SCROLL_LIST_H_
#define VARNELLE_TUI_SCROLL_LIST_H_

#include <cstdint>
#include <functional>

#include "platform/key_codes.h"
#include "tui/keyboard.h"

namespace varnelle {

// Items numbered 1 to count.
struct IndexScrollList {
  uint16_t top = 1;
  uint16_t current = 1;
  uint16_t last = 1;  // set by redrawPage
  uint16_t count = 0;
  bool redraw = true;
  bool acceptChars = false;  // characters 33 to 122 end the loop
  KeyList exitKeys;
  std::function<void(IndexScrollList&)> highlight;
  std::function<void(IndexScrollList&)> unhighlight;
  // Applies the key (0 on the first pass) and draws the page from top,
  // setting last; moves top when current would fall outside the page.
  std::function<void(IndexScrollList&, KeyCode)> redrawPage;
};

// Runs until a key of exitKeys (or an accepted character) comes; *key holds it.
void RunIndexList(Keyboard& kb, IndexScrollList& list, KeyCode* key);
// top := current - n when n < current, else 1.
void TopFromIndex(IndexScrollList& list, int n);

// Whether the loop ends on a key that is not a movement key.
bool EndsScrollList(KeyCode key, KeyList exitKeys, bool acceptChars, uint8_t firstAccepted);

// Items that are the nodes of a chain. nextLink and prevLink name the node's
// links; a null prevLink means the nodes have no backward link, and the
// predecessor is then found by a walk from head. A null node ends the chain.
template <typename Node>
struct LinkedScrollList {
  Node* top = nullptr;
  Node* current = nullptr;
  Node* last = nullptr;  // set by redrawPage
  Node* head = nullptr;
  Node* Node::*nextLink = nullptr;
  Node* Node::*prevLink = nullptr;
  int currentRow = 0;  // place of current on the page, 0 for top
  bool redraw = true;
  bool acceptChars = false;  // characters 32 to 122 end the loop
  KeyList exitKeys;
  std::function<void(LinkedScrollList&)> highlight;
  std::function<void(LinkedScrollList&)> unhighlight;
  // Applies the key (0 on the first pass) and draws the page from top,
  // setting last and currentRow.
  std::function<void(LinkedScrollList&, KeyCode)> redrawPage;
};

template <typename Node>
Node* NextNode(const LinkedScrollList<Node>& list, Node* node) {
  return node == nullptr ? nullptr : node->*list.nextLink;
}

template <typename Node>
Node* PrevNode(const LinkedScrollList<Node>& list, Node* node) {
  if (node == nullptr) return nullptr;
  if (list.prevLink != nullptr) return node->*list.prevLink;
  if (node == list.head) return nullptr;
  Node* p = list.head;
  while (p != nullptr && p->*list.nextLink != node) p = p->*list.nextLink;
  return p;
}

// current moves forward to last, currentRow counting the steps.
template <typename Node>
void AdvanceToLast(LinkedScrollList<Node>& list) {
  while (list.current != list.last) {
    Node* next = NextNode(list, list.current);
    if (next == nullptr) return;  // last lies not after current
    list.current = next;
    ++list.currentRow;
  }
}

// Up to n times, while last has a successor: the page moves one node on.
template <typename Node>
void ScrollForward(LinkedScrollList<Node>& list, int n) {
  for (int i = 0; i < n; ++i) {
    Node* s = NextNode(list, list.last);
    if (s == nullptr) return;
    list.top = NextNode(list, list.top);
    list.current = NextNode(list, list.current);
    list.last = s;
  }
}

// Up to n times, while top has a predecessor: the page moves one node back.
template <typename Node>
void ScrollBack(LinkedScrollList<Node>& list, int n) {
  for (int i = 0; i < n; ++i) {
    Node* p = PrevNode(list, list.top);
    if (p == nullptr) return;
    list.top = p;
    list.current = PrevNode(list, list.current);
    list.last = PrevNode(list, list.last);
  }
}

// top := current, then back at most currentRow nodes while there are some.
template <typename Node>
void TopFromCurrent(LinkedScrollList<Node>& list) {
  list.top = list.current;
  for (int i = 0; i < list.currentRow; ++i) {
    Node* p = PrevNode(list, list.top);
    if (p == nullptr) return;
    list.top = p;
  }
}

// The loop both kinds share. prepare runs just before each key is read;
// move acts on Up, Down, Home and End and returns false for any other key.
template <typename List, typename Prepare, typename Move>
void RunScrollLoop(Keyboard& kb, List& list, KeyCode* key, uint8_t firstAccepted, Prepare prepare, Move move) {
  *key = 0;
  for (;;) {
    if (list.redraw) {
      list.redrawPage(list, *key);
      list.redraw = false;
    }
    list.highlight(list);
    prepare();
    *key = kb.ReadKey();
    list.unhighlight(list);
    if (*key == keys::PgUp || *key == keys::PgDn) {
      list.redraw = true;
    } else if (!move(*key) && EndsScrollList(*key, list.exitKeys, list.acceptChars, firstAccepted)) {
      return;
    }
  }
}

template <typename Node>
void RunLinkedList(Keyboard& kb, LinkedScrollList<Node>& list, KeyCode* key) {
  Node* prev = nullptr;
  Node* next = nullptr;
  auto prepare = [&] {
    prev = PrevNode(list, list.current);
    next = NextNode(list, list.current);
  };
  auto move = [&](KeyCode k) {
    switch (k) {
      case keys::Up:
        if (list.currentRow > 0) {
          if (prev != nullptr) {
            list.current = prev;
            --list.currentRow;
          }
        } else if (prev != nullptr) {
          list.redraw = true;
        }
        return true;
      case keys::Down:
        if (list.current == list.last) {
          if (next != nullptr) list.redraw = true;
        } else if (next != nullptr) {
          list.current = next;
          ++list.currentRow;
        }
        return true;
      case keys::Home:
        if (list.current == list.top) {
          if (prev != nullptr) list.redraw = true;
        } else {
          list.current = list.top;
          list.currentRow = 0;
        }
        return true;
      case keys::End:
        if (list.current == list.last) {
          if (next != nullptr) list.redraw = true;
        } else {
          AdvanceToLast(list);
        }
        return true;
      default:
        return false;
    }
  };
  // The space ends a linked list that accepts characters.
  RunScrollLoop(kb, list, key, 32, prepare, move);
}

}  // namespace varnelle

#endif  // VARNELLE_TUI_SCROLL_LIST_H_
