/*
 * Runs the scroll list engine on scripted keystrokes and compares where the list ends up, which
 * keys reached the redraw procedure and how the bar was painted. A run object builds a terminal
 * and a twelve-entry list, installs callbacks that write to a trace, queues the keys on the
 * console and starts the engine, which reads them until one ends the list. The linked tests are
 * templates, run on nodes with and without a backward link against the same expectations. Further
 * tests call the paging and neighbour functions directly, with no keyboard.
 */
#include "tui/scroll_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/script_console.h"

namespace varnelle {
namespace {

using Keys = std::vector<KeyCode>;
// With 12 items the last full page starts at 8 and shows 8 to 12, which is why the end-of-list
// cases use top 8.
constexpr int kPage = 5;
constexpr int kCount = 12;
constexpr std::array<KeyCode, 2> kExit = {keys::Esc, keys::F4};

// Members are constructed in declaration order, and kb is built from the other two, so it must
// stay last.
struct Terminal {
  Screen screen;
  ScriptConsole console;
  Keyboard kb{screen, console};
};

// What a run did: the keys the redraw procedure received and the bar's
// painting, as "H<item>" / "U<item>".
struct Trace {
  std::vector<KeyCode> redraws;
  std::vector<std::string> bar;
};

// ---- Indexed lists -------------------------------------------------------

// A list of kCount items shown kPage at a time. The redraw procedure only
// records its key and sets last, so that every move seen is the engine's.
struct IndexRun : Terminal {
  IndexScrollList list;
  Trace trace;

  // last is the inclusive index of the page's bottom item: top 6 gives 10, and top 8 gives 12. The
  // callbacks capture this, so a run must stay where it was built; a copy would still record into
  // the first object.
  IndexRun(int top, int current, bool redraw = false) {
    list.count = kCount;
    list.top = static_cast<uint16_t>(top);
    list.current = static_cast<uint16_t>(current);
    list.last = static_cast<uint16_t>(std::min(top + kPage - 1, kCount));
    list.redraw = redraw;
    list.exitKeys = kExit;
    list.highlight = [this](IndexScrollList& l) { trace.bar.push_back("H" + std::to_string(l.current)); };
    list.unhighlight = [this](IndexScrollList& l) { trace.bar.push_back("U" + std::to_string(l.current)); };
    list.redrawPage = [this](IndexScrollList& l, KeyCode k) {
      trace.redraws.push_back(k);
      // top + kPage - 1 is an int, so count is cast to match; std::min needs both arguments of one
      // type.
      l.last = static_cast<uint16_t>(std::min(l.top + kPage - 1, static_cast<int>(l.count)));
    };
  }
  // Queues the whole script before the engine starts, so typed must finish with a key that ends
  // the list. The list and trace survive the call, and a second Run continues from there.
  KeyCode Run(const Keys& typed) {
    for (KeyCode k : typed) console.Type(k);
    // No test types this value, so a result the engine failed to write shows up as a wrong key.
    KeyCode key = 0xBEEF;
    RunIndexList(kb, list, &key);
    // Keys still queued would mean the engine stopped before the end of the script.
    EXPECT_EQ(console.KeysLeft(), 0u);
    return key;
  }
};

// An empty wantRedraws means the move stayed inside the page or had nowhere to go. In "home twice
// on a later page", the first Home moves from 8 to the page's top item 6; the second finds the bar
// already there and asks for a redraw, which here leaves the page alone, so current stays 6.
TEST(IndexScrollList, MovesAndRedraws) {
  using namespace keys;
  struct Case {
    const char* name;
    int top, current;
    Keys typed;
    int wantCurrent;
    std::vector<KeyCode> wantRedraws;
  } cases[] = {
      {"up, first item of first page", 1, 1, {Up}, 1, {}},
      {"up inside the page", 1, 3, {Up}, 2, {}},
      {"up, first item of a later page", 6, 6, {Up}, 6, {Up}},
      {"down inside the page", 1, 2, {Down}, 3, {}},
      {"down, last item of the page", 1, 5, {Down}, 5, {Down}},
      {"down, last item of the list", 8, 12, {Down}, 12, {}},
      {"home inside the page", 6, 8, {Home}, 6, {}},
      {"home twice on a later page", 6, 8, {Home, Home}, 6, {Home}},
      {"home on the first item", 1, 1, {Home}, 1, {}},
      {"end inside the page", 1, 2, {End}, 5, {}},
      {"end twice", 1, 2, {End, End}, 5, {End}},
      {"end on the last item of the list", 8, 12, {End}, 12, {}},
      {"page keys always redraw", 1, 1, {PgUp, PgDn}, 1, {PgUp, PgDn}},
      {"other keys do nothing", 1, 2, {F1, Enter, 0x4838, 0x1E61}, 2, {}},
  };
  for (const Case& c : cases) {
    IndexRun run(c.top, c.current);
    // The table's keys are copied so that Esc can be added to end the run.
    Keys typed = c.typed;
    typed.push_back(Esc);
    EXPECT_EQ(run.Run(typed), Esc) << c.name;
    EXPECT_EQ(run.list.current, c.wantCurrent) << c.name;
    EXPECT_EQ(run.trace.redraws, c.wantRedraws) << c.name;
    EXPECT_EQ(run.list.top, c.top) << c.name;  // only the redraw procedure moves the page
    // A redraw requested by a key must have been served by the time the engine returns.
    EXPECT_FALSE(run.list.redraw) << c.name;
  }
}

TEST(IndexScrollList, CallbackOrderAndExit) {
  IndexRun run(1, 1, true);
  EXPECT_EQ(run.Run({keys::Down, keys::PgDn, keys::F4}), keys::F4);
  // First pass redraws with key 0; the bar is painted around every key read
  // and left unpainted at the end; PgDn reaches the redraw before the next key.
  EXPECT_EQ(run.trace.redraws, (std::vector<KeyCode>{0, keys::PgDn}));
  // One H/U pair surrounds each key: Down is read on item 1, then PgDn and F4 on item 2.
  EXPECT_EQ(run.trace.bar, (std::vector<std::string>{"H1", "U1", "H2", "U2", "H2", "U2"}));
  EXPECT_EQ(run.list.current, 2);
  // Running again starts with a highlight and redraws only when asked.
  run.trace = {};
  // The same list is used again, so current is still 2 and the redraw request from the first run
  // has been used up.
  EXPECT_EQ(run.Run({keys::Esc}), keys::Esc);
  EXPECT_TRUE(run.trace.redraws.empty());
  EXPECT_EQ(run.trace.bar, (std::vector<std::string>{"H2", "U2"}));
}

// Which characters end a list with acceptChars: indexed 33-122, linked 32-122.
struct AcceptCase {
  KeyCode key;
  bool endsIndexed, endsLinked;
};
// The character is the low byte of the key code. 0x0221 carries 33 and 0x2C7A carries 122, the
// ends of the indexed range; 0x1A7B carries 123, one past it, and 0x1E00 carries no character at
// all.
constexpr AcceptCase kAccept[] = {
    {keys::Space, false, true}, {0x0221, true, true},  {0x1E61, true, true},  {0x2C7A, true, true},
    {0x1A7B, false, false},     {0x1E41, true, true},  {0x1E00, false, false}, {0x0B30, true, true},
    {0x0082, false, false},
};

TEST(IndexScrollList, AcceptedCharacters) {
  for (const AcceptCase& c : kAccept) {
    IndexRun run(1, 2);
    run.list.acceptChars = true;
    // Esc is added only when the key should not end the list; after a key that does, it would stay
    // unread and fail the check in Run.
    KeyCode got = run.Run(c.endsIndexed ? Keys{c.key} : Keys{c.key, keys::Esc});
    EXPECT_EQ(got, c.endsIndexed ? c.key : keys::Esc) << std::hex << c.key;
    EXPECT_EQ(run.list.current, 2);
    EXPECT_TRUE(run.trace.redraws.empty());
  }
  IndexRun off(1, 2);  // without acceptChars a character does not end it
  EXPECT_EQ(off.Run({0x1E61, keys::Esc}), keys::Esc);
}

// The top is current minus n, with n held to 0 to 255 and the result never below 1. So 10 and 3
// give 7, 10 and 10 give 1 rather than 0, 300 and 400 give 300 - 255 = 45, and a negative n counts
// as 0.
TEST(IndexScrollList, TopFromIndex) {
  struct Case {
    int current, n, wantTop;
  } cases[] = {{10, 3, 7}, {10, 9, 1}, {10, 10, 1}, {10, 0, 10}, {3, 255, 1}, {300, 255, 45},
               {300, 400, 45}, {10, -3, 10}};
  for (const Case& c : cases) {
    IndexScrollList list;
    list.current = static_cast<uint16_t>(c.current);
    TopFromIndex(list, c.n);
    EXPECT_EQ(list.top, c.wantTop) << c.current << " - " << c.n;
  }
}

// ---- Linked lists --------------------------------------------------------

struct TwoWay {
  int id;
  TwoWay* next;
  TwoWay* prev;
};
// With no prev field, a predecessor has to be found through the forward links from the head.
struct OneWay {
  int id;
  OneWay* next;
};

// kCount nodes numbered 1 up, with their list.
template <typename Node>
struct Chain {
  // Sized once and never grown: the links and the list point into this storage, and a reallocation
  // would leave them dangling.
  std::vector<Node> nodes = std::vector<Node>(kCount);
  LinkedScrollList<Node> list;
  Chain() {
    for (int i = 0; i < kCount; ++i) {
      nodes[i].id = i + 1;
      nodes[i].next = i + 1 < kCount ? &nodes[i + 1] : nullptr;
      // The requires test drops this line for nodes without prev, so one template serves both node
      // types.
      if constexpr (requires { nodes[i].prev; }) nodes[i].prev = i > 0 ? &nodes[i - 1] : nullptr;
    }
    list.head = &nodes[0];
    list.nextLink = &Node::next;
    if constexpr (requires { &Node::prev; }) list.prevLink = &Node::prev;
  }
  // Id 0 stands for no node, here and in Id, so results can be compared as plain numbers.
  Node* At(int id) { return id == 0 ? nullptr : &nodes[id - 1]; }
  static int Id(const Node* n) { return n == nullptr ? 0 : n->id; }
  // top, current and last on a page of kPage from top.
  void Place(int top, int current) {
    list.top = At(top);
    list.current = At(current);
    list.last = At(std::min(top + kPage - 1, kCount));
    // The row counts from 0: node 8 on a page starting at 6 is on row 2.
    list.currentRow = current - top;
  }
};

template <typename Node>
struct LinkedRun : Terminal, Chain<Node> {
  Trace trace;
  explicit LinkedRun(int top, int current) {
    // The base class depends on Node, so its members are found only through this->; the reference
    // saves repeating that.
    auto& list = this->list;
    this->Place(top, current);
    list.redraw = false;
    list.exitKeys = kExit;
    list.highlight = [this](LinkedScrollList<Node>& l) { trace.bar.push_back("H" + std::to_string(this->Id(l.current))); };
    list.unhighlight = [this](LinkedScrollList<Node>& l) { trace.bar.push_back("U" + std::to_string(this->Id(l.current))); };
    list.redrawPage = [this](LinkedScrollList<Node>& l, KeyCode k) {
      trace.redraws.push_back(k);
      l.last = l.top;
      // Takes up to four steps from top and stops early at the chain's end: from 6 it ends on 10,
      // from 8 on 12.
      for (int i = 1; i < kPage && NextNode(l, l.last) != nullptr; ++i) l.last = NextNode(l, l.last);
    };
  }
  KeyCode Run(const Keys& typed) {
    for (KeyCode k : typed) this->console.Type(k);
    KeyCode key = 0xBEEF;
    RunLinkedList(this->kb, this->list, &key);
    EXPECT_EQ(this->console.KeysLeft(), 0u);
    return key;
  }
};

template <typename Node>
void CheckLinkedMoves() {
  using namespace keys;
  struct Case {
    const char* name;
    int top, current;
    Keys typed;
    int wantCurrent, wantRow;
    std::vector<KeyCode> wantRedraws;
  } cases[] = {
      {"up, first node of the chain", 1, 1, {Up}, 1, 0, {}},
      {"up inside the page", 1, 3, {Up}, 2, 1, {}},
      {"up, top of a later page", 6, 6, {Up}, 6, 0, {Up}},
      {"down inside the page", 1, 2, {Down}, 3, 2, {}},
      {"down, last node of the page", 1, 5, {Down}, 5, 4, {Down}},
      {"down, last node of the chain", 8, 12, {Down}, 12, 4, {}},
      {"home inside the page", 6, 8, {Home}, 6, 0, {}},
      {"home twice on a later page", 6, 8, {Home, Home}, 6, 0, {Home}},
      {"home on the head", 1, 1, {Home}, 1, 0, {}},
      {"end inside the page", 1, 2, {End}, 5, 4, {}},
      {"end twice", 1, 2, {End, End}, 5, 4, {End}},
      {"end on the last node", 8, 12, {End}, 12, 4, {}},
      {"page keys always redraw", 1, 1, {PgUp, PgDn}, 1, 0, {PgUp, PgDn}},
      {"other keys do nothing", 1, 2, {F1, Enter, Space}, 2, 1, {}},
  };
  for (const Case& c : cases) {
    LinkedRun<Node> run(c.top, c.current);
    Keys typed = c.typed;
    typed.push_back(Esc);
    EXPECT_EQ(run.Run(typed), Esc) << c.name;
    EXPECT_EQ(run.Id(run.list.current), c.wantCurrent) << c.name;
    // The row is stored apart from the node, so each move must change both; a key that only asks
    // for a redraw must change neither.
    EXPECT_EQ(run.list.currentRow, c.wantRow) << c.name;
    EXPECT_EQ(run.trace.redraws, c.wantRedraws) << c.name;
    EXPECT_EQ(run.Id(run.list.top), c.top) << c.name;
  }
}

TEST(LinkedScrollList, MovesAndRedrawsWithBackwardLinks) { CheckLinkedMoves<TwoWay>(); }
TEST(LinkedScrollList, MovesAndRedrawsWithoutBackwardLinks) { CheckLinkedMoves<OneWay>(); }

// A page whose row or last node disagrees with the chain (a redraw's
// mistake) never moves the current node off the chain.
template <typename Node>
void CheckDisagreeingPage() {
  LinkedRun<Node> up(1, 1);
  // The row claims two nodes above the head. Up must go by the chain, which has none, and so
  // neither moves nor redraws.
  up.list.currentRow = 2;  // on the head, which has nothing before it
  EXPECT_EQ(up.Run({keys::Up, keys::Esc}), keys::Esc);
  EXPECT_EQ(up.Id(up.list.current), 1);
  EXPECT_TRUE(up.trace.redraws.empty());

  LinkedRun<Node> down(8, 12);
  // Walking forward from 12 can never meet node 3, so End must stop at the chain's end instead of
  // following a null link.
  down.list.last = down.At(3);  // not after the chain's last node
  EXPECT_EQ(down.Run({keys::Down, keys::End, keys::Esc}), keys::Esc);
  EXPECT_EQ(down.Id(down.list.current), 12);
  EXPECT_EQ(down.list.currentRow, 4);
  EXPECT_TRUE(down.trace.redraws.empty());
}

TEST(LinkedScrollList, APageThatDisagreesWithTheChainNeverLeavesIt) {
  CheckDisagreeingPage<TwoWay>();
  CheckDisagreeingPage<OneWay>();
}

TEST(LinkedScrollList, CallbackOrderAndAcceptedCharacters) {
  LinkedRun<TwoWay> run(1, 1);
  run.list.redraw = true;
  EXPECT_EQ(run.Run({keys::Down, keys::PgUp, keys::F4}), keys::F4);
  EXPECT_EQ(run.trace.redraws, (std::vector<KeyCode>{0, keys::PgUp}));
  EXPECT_EQ(run.trace.bar, (std::vector<std::string>{"H1", "U1", "H2", "U2", "H2", "U2"}));

  // The same keys as for indexed lists, judged by the linked column, where Space also ends the
  // list.
  for (const AcceptCase& c : kAccept) {
    LinkedRun<OneWay> r(1, 2);
    r.list.acceptChars = true;
    KeyCode got = r.Run(c.endsLinked ? Keys{c.key} : Keys{c.key, keys::Esc});
    EXPECT_EQ(got, c.endsLinked ? c.key : keys::Esc) << std::hex << c.key;
    EXPECT_EQ(r.Id(r.list.current), 2);
  }
}

template <typename Node>
void CheckPrevNode() {
  // Place is not called, so these lookups have to work from the head and the links alone.
  Chain<Node> chain;
  EXPECT_EQ(PrevNode(chain.list, chain.At(1)), nullptr);
  EXPECT_EQ(PrevNode(chain.list, chain.At(2)), chain.At(1));
  EXPECT_EQ(PrevNode(chain.list, chain.At(12)), chain.At(11));
  // The cast gives the null a node type; a bare nullptr offers none to deduce.
  EXPECT_EQ(PrevNode(chain.list, static_cast<Node*>(nullptr)), nullptr);
  EXPECT_EQ(NextNode(chain.list, chain.At(12)), nullptr);
  EXPECT_EQ(NextNode(chain.list, chain.At(3)), chain.At(4));
}

TEST(LinkedScrollList, PrevNode) {
  CheckPrevNode<TwoWay>();
  CheckPrevNode<OneWay>();
  // Without backward links, a node outside the chain has no predecessor.
  Chain<OneWay> chain;
  OneWay stray{99, nullptr};
  EXPECT_EQ(PrevNode(chain.list, &stray), nullptr);
}

// Top, current and last move by the same number of nodes, so the row is kept. Forward from 6 by 5
// gets only two steps, because last goes from 10 to 12 and then has no next node; top becomes 8
// and current 10. Back from 3 likewise stops after two steps, with top on the head.
TEST(LinkedScrollList, PagingTools) {
  enum Op { Forward, Back, FromCurrent, ToLast };
  struct Case {
    const char* name;
    int top, current;
    Op op;
    int n;
    int wantTop, wantCurrent, wantLast, wantRow;
  } cases[] = {
      {"forward a page", 1, 2, Forward, 5, 6, 7, 10, 1},
      {"forward stops at the end", 6, 8, Forward, 5, 8, 10, 12, 2},
      {"forward at the end", 8, 12, Forward, 5, 8, 12, 12, 4},
      {"back a page", 8, 9, Back, 5, 3, 4, 7, 1},
      {"back stops at the head", 3, 5, Back, 5, 1, 3, 5, 2},
      {"back at the head", 1, 1, Back, 5, 1, 1, 5, 0},
      {"top from current", 6, 8, FromCurrent, 0, 6, 8, 10, 2},
      {"advance to last", 6, 7, ToLast, 0, 6, 10, 10, 4},
  };
  for (const Case& c : cases) {
    Chain<OneWay> chain;
    chain.Place(c.top, c.current);
    switch (c.op) {
      case Forward: ScrollForward(chain.list, c.n); break;
      case Back: ScrollBack(chain.list, c.n); break;
      // Top is first put on the wrong node, so the call has to work it out: row 2 back from node 8
      // is node 6.
      case FromCurrent: chain.list.top = chain.At(1); TopFromCurrent(chain.list); break;
      case ToLast: AdvanceToLast(chain.list); break;
    }
    EXPECT_EQ(chain.Id(chain.list.top), c.wantTop) << c.name;
    EXPECT_EQ(chain.Id(chain.list.current), c.wantCurrent) << c.name;
    EXPECT_EQ(chain.Id(chain.list.last), c.wantLast) << c.name;
    EXPECT_EQ(chain.list.currentRow, c.wantRow) << c.name;
  }
  // TopFromCurrent never goes back past the head.
  Chain<TwoWay> chain;
  chain.list.current = chain.At(2);
  // Four rows back from node 2 would pass the head, so the walk must end on node 1.
  chain.list.currentRow = 4;
  TopFromCurrent(chain.list);
  EXPECT_EQ(chain.Id(chain.list.top), 1);
}

}  // namespace
}  // namespace varnelle
