/*
 * Draws the view menu and loops over it: the chooser puts the picked item into the remembered
 * state, and RunItem turns that item into a browse or a search. Items, hot keys and screen rows
 * share one numbering, so a change to the menu needs all three kept in step. The menu screen is
 * shown again after a command has run, but not after help.
 */
#include "browse/view_menu.h"

#include <array>

#include "browse/keyword_search.h"
#include "browse/record_browser.h"
#include "browse/text_search.h"
#include "entry/choose_item.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kFirstRow = 3;  // item i on row i + 2
constexpr int kColumn = 4;
constexpr int kWidth = 26;
constexpr std::array<KeyCode, 3> kExitKeys{keys::Enter, keys::Esc, keys::F1};

// Each value is the place, counted from 1, of the item's letter in the hotKeys string of ViewMenu:
// Q is its 20th character, so kLeave is 20. The gaps are the blanks of that string.
enum ViewItem : int {
  kAllByTitle = 1,
  kAllByCategory = 3,
  kAllByReference = 5,
  kSearchTitles = 9,
  kSearchAuthors = 11,
  kSearchKeywords = 13,
  kSearchAllFields = 17,
  kLeave = 20,
};

// Item 9 gives 3 + 9 - 1 = row 11.
int RowOf(int item) { return kFirstRow + item - 1; }

// The text searches keep their command's row lit while they run.
void RunItem(Context& ctx, int item) {
  if (item == kSearchTitles || item == kSearchAuthors || item == kSearchAllFields) {
    FillAttr(ctx.tui.screen, RowOf(item), kColumn, 1, kWidth, ctx.tui.palette.MainColours[ColourMenuHighlight]);
  }
  switch (item) {
    case kAllByTitle:
      BrowseAll(ctx, ByTitle);
      break;
    case kAllByCategory:
      BrowseAll(ctx, ByCategory);
      break;
    case kAllByReference:
      BrowseAll(ctx, ByReference);
      break;
    case kSearchTitles:
      TextSearch(ctx, RowOf(item), KindTitles);
      break;
    case kSearchAuthors:
      TextSearch(ctx, RowOf(item), KindAuthors);
      break;
    case kSearchKeywords:
      KeywordSearch(ctx);
      break;
    case kSearchAllFields:
      TextSearch(ctx, RowOf(item), KindAllFields);
      break;
  }
}

}  // namespace

AfterCommand ViewMenu(Context& ctx) {
  const ChoiceList menu{.top = kFirstRow,
                        .column = kColumn,
                        .cursorOffset = 3,
                        .width = kWidth,
                        .hotKeys = "V V V   R R R   R  Q",
                        .exitKeys = kExitKeys,
                        .highlightAttr = ctx.tui.palette.MainColours[ColourMenuHighlight]};
  bool drawn = false;
  for (;;) {
    if (!drawn) {
      ctx.tui.library.ShowScreen(ctx.tui.screen, 1, 1, kViewMenuScreen);
      drawn = true;
    }
    KeyCode key = 0;
    // The item lives in ctx, not in a local, so the next call of ViewMenu opens on the item this
    // one ended on.
    ChooseItem(ctx.tui, menu, &ctx.remembered.viewMenuItem, &key);
    if (key == keys::Esc) break;
    if (key == keys::F1) {
      ShowHelp(ctx.tui, kViewMenuHelp);
    } else {  // Enter: the chooser ends on its exit keys only
      if (ctx.remembered.viewMenuItem == kLeave) break;
      RunItem(ctx, ctx.remembered.viewMenuItem);
      drawn = false;
    }
  }
  return AfterCommand::kRedrawBackground;
}

}  // namespace varnelle
