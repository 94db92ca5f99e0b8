#include "browse/keyword_picker.h"

#include <array>
#include <string>

#include "browse/list_headings.h"
#include "text/strings.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kHeadingColumn = 44;
constexpr int kKeywordColumn = 51;
constexpr int kCountColumn = 73;
constexpr int kPlusColumn = 76;
constexpr int kPageWidth = 33;  // columns 44 to 76
constexpr int kBarColumn = 49;
constexpr int kBarWidth = 29;  // columns 49 to 77
constexpr int kPageScroll = 14;
constexpr int kEndRow = 13;  // End puts the last keyword on the last row
constexpr uint8_t kMaxUseCount = 255;
constexpr int kNoInitial = -1;

constexpr std::array<KeyCode, 9> kPickerExitKeys{keys::Esc, keys::Enter, keys::F1,  keys::F4,       keys::F8,
                                                 keys::Tab, keys::ShiftTab, keys::Del, keys::Backspace};

// The index takes no empty keyword.
int Initial(const KeywordNode* node) { return UpCase(static_cast<uint8_t>(node->text[0])); }

bool IsLetter(int c) { return c >= 'A' && c <= 'Z'; }

void ApplyPagingKey(KeywordIndex& index, LinkedScrollList<KeywordNode>& list, KeyCode key) {
  switch (key) {
    case keys::Home:
      list.top = list.current = index.firstKeyword;
      list.currentRow = 0;
      break;
    case keys::Up:  // the list asks for it only with a keyword above the page
      list.top = list.current = PrevNode(list, list.top);
      break;
    case keys::PgUp:
      ScrollBack(list, kPageScroll);
      break;
    case keys::End:
      list.current = index.lastKeyword;
      list.currentRow = kEndRow;
      TopFromCurrent(list);
      break;
    case keys::Down:  // the list asks for it only with a keyword below the page
      list.current = NextNode(list, list.last);
      list.top = NextNode(list, list.top);
      break;
    case keys::PgDn:
      ScrollForward(list, kPageScroll);
      break;
    default:
      break;
  }
}

void WriteItem(Tui& tui, int row, const KeywordNode* node) {
  WriteText(tui.screen, row, kKeywordColumn, node->keyword());
  WriteText(tui.screen, row, kCountColumn, IntToStrWidth(node->useCount, 3));
  if (node->useCount == kMaxUseCount) WriteText(tui.screen, row, kPlusColumn, "+");
}

// Draws the page from top. False when the current keyword did not fit.
bool DrawPageFromTop(Context& ctx, KeywordPicker& picker) {
  Tui& tui = ctx.tui;
  LinkedScrollList<KeywordNode>& list = picker.list;
  FillRect(tui.screen, kListTopRow, kHeadingColumn, kListBottomRow - kListTopRow + 1, kPageWidth,
           tui.palette.ListColours[ListPlain], ' ');
  const bool atStart = list.top == ctx.keywords.firstKeyword;
  WriteUpMarker(tui, kListTopRow, kKeywordColumn, !atStart);
  if (list.top == nullptr) {
    list.last = nullptr;
    WriteDownMarker(tui, kListBottomRow, kKeywordColumn, false);
    return true;
  }
  // Any keyword but the first has one before it.
  int previousInitial = atStart ? kNoInitial : Initial(PrevNode(list, list.top));
  bool currentDrawn = false;
  int nextRow = kListFirstItemRow;
  int headingBottom = 0;
  int item = 0;
  // The last keyword ends the page inside the loop.
  for (KeywordNode* node = list.top;; node = node->next) {
    int row = nextRow;
    const int initial = Initial(node);
    if (initial != previousInitial) {
      if (nextRow == kListLastItemRow) break;  // no room for a heading and its item
      const int headingTop = nextRow == kListFirstItemRow ? kListTopRow : nextRow;
      const char letter[] = {'\xB3', ' ', static_cast<char>(initial), ' ', '\xBA'};  // │ L ║
      DrawGroupHeading(tui.screen, headingTop, kHeadingColumn, headingTop == headingBottom,
                       std::string_view(letter, sizeof letter));
      row = headingTop + 1;
      headingBottom = headingTop + 2;
      previousInitial = initial;
    }
    WriteItem(tui, row, node);
    picker.rows[item] = row;
    if (node == list.current) {
      list.currentRow = item;
      currentDrawn = true;
    }
    ++item;
    list.last = node;
    if (node->next == nullptr) {
      WriteDownMarker(tui, kListBottomRow, kKeywordColumn, false);
      return currentDrawn;
    }
    nextRow = row + 1;
    if (row == kListLastItemRow) break;
  }
  WriteDownMarker(tui, kListBottomRow, kKeywordColumn, true);
  return currentDrawn;
}

// The cyclic search after the current keyword for one whose initial is c.
void FindInitial(LinkedScrollList<KeywordNode>& list, KeywordIndex& index, int c) {
  KeywordNode* start = list.current;
  if (start == nullptr) return;
  for (KeywordNode* node = start->next != nullptr ? start->next : index.firstKeyword; node != start;
       node = node->next != nullptr ? node->next : index.firstKeyword) {
    if (Initial(node) == c) {
      list.current = node;
      return;
    }
  }
}

void JumpToCharacter(Context& ctx, LinkedScrollList<KeywordNode>& list, uint8_t typed) {
  const int c = UpCase(typed);
  list.redraw = true;
  KeywordNode* letterStart = IsLetter(c) ? ctx.keywords.keywordsByLetter[c - 'A'] : nullptr;
  if (letterStart != nullptr) {
    // The index is not empty, so there is a current keyword.
    if (Initial(list.current) == c) {
      ScrollForward(list, 1);
    } else {
      list.current = letterStart;
      TopFromCurrent(list);
    }
    return;
  }
  FindInitial(list, ctx.keywords, c);
  TopFromCurrent(list);
}

void SetUp(Context& ctx, KeywordPicker& picker) {
  LinkedScrollList<KeywordNode>& list = picker.list;
  list.top = list.current = list.head = ctx.keywords.firstKeyword;
  list.last = nullptr;
  list.currentRow = 0;
  list.nextLink = &KeywordNode::next;
  list.prevLink = &KeywordNode::prev;
  list.acceptChars = true;
  list.exitKeys = kPickerExitKeys;
  list.redraw = true;
  list.highlight = [&ctx, &picker](LinkedScrollList<KeywordNode>& l) {
    if (l.current == nullptr) return;
    const int row = picker.rows[l.currentRow];
    FillAttr(ctx.tui.screen, row, kBarColumn, 1, kBarWidth, ctx.tui.palette.ListColours[ListHighlight]);
    ctx.tui.keyboard.SetCursor(row, kKeywordColumn);
  };
  list.unhighlight = [&ctx, &picker](LinkedScrollList<KeywordNode>& l) {
    if (l.current == nullptr) return;
    FillAttr(ctx.tui.screen, picker.rows[l.currentRow], kBarColumn, 1, kBarWidth,
             ctx.tui.palette.ListColours[ListPlain]);
  };
  list.redrawPage = [&ctx, &picker](LinkedScrollList<KeywordNode>&, KeyCode key) { DrawPickerPage(ctx, picker, key); };
  ctx.tui.library.ShowScreen(ctx.tui.screen, 2, 40, kKeywordPickerScreen);
}

}  // namespace

void DrawPickerPage(Context& ctx, KeywordPicker& picker, KeyCode key) {
  LinkedScrollList<KeywordNode>& list = picker.list;
  list.head = ctx.keywords.firstKeyword;
  ApplyPagingKey(ctx.keywords, list, key);
  // The current keyword always ends on the page: the top moves on until it
  // does. The current is never before the top, and the top always fits.
  while (!DrawPageFromTop(ctx, picker)) list.top = NextNode(list, list.top);
}

KeyCode PickKeyword(Context& ctx, KeywordPicker& picker, bool* firstTime, const ChooseKeyword& onChoose) {
  if (*firstTime) {
    *firstTime = false;
    SetUp(ctx, picker);
  }
  LinkedScrollList<KeywordNode>& list = picker.list;
  bool done = false;
  KeyCode key = 0;
  while (!done) {
    RunLinkedList(ctx.tui.keyboard, list, &key);
    const uint8_t c = KeyChar(key);
    switch (key) {
      case keys::Enter:
        if (list.current != nullptr) onChoose(list.current->keyword(), &done);
        break;
      case keys::F4:
        if (ctx.view.terms.termCount == 0 && list.current != nullptr) onChoose(list.current->keyword(), &done);
        done = true;
        break;
      case keys::Esc:
      case keys::F8:
      case keys::Tab:
      case keys::ShiftTab:
      case keys::Del:
      case keys::Backspace:
        done = true;
        break;
      case keys::F1:
        ShowHelpPage(ctx.tui, kKeywordHelpPage);
        break;
      default:  // besides the exit keys, the list ends only on characters 32 to 122
        JumpToCharacter(ctx, list, c);
        break;
    }
  }
  return key;
}

}  // namespace varnelle
