/*
 * Asks for a text, searches the catalogue for it and opens the browser on what was found.
 * TextSearch drives the steps in order: input box, progress box, search, sort by title, browsing.
 * An empty text or a search that returns false ends it early. The steps share ctx.view, which
 * holds the terms the search reads and the selection it fills.
 */
#include "browse/text_search.h"

#include <array>

#include "browse/record_browser.h"
#include "search/record_searches.h"
#include "search/sort_selection.h"
#include "search/summary_searches.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "tui/library_entries.h"
#include "tui/line_editor.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kBoxColumn = 35;
constexpr int kTextColumn = 51;
constexpr int kTextWidth = 20;
constexpr int kLowestProgressTop = 16;  // the progress box still fits above the prompt line
constexpr size_t kMaxHeader = 80;
constexpr std::array<KeyCode, 2> kInputExitKeys{keys::Enter, keys::Esc};

// The text typed, without its outer spaces; empty after Esc.
std::string AskText(Context& ctx, int top) {
  const Palette& palette = ctx.tui.palette;
  ctx.tui.library.ShowScreen(ctx.tui.screen, top, kBoxColumn, kSearchTermScreen);
  std::string text;
  KeyCode key = 0;
  bool changed = false;
  EditLine(ctx.tui.keyboard, ctx.editor, top + 1, kTextColumn, &text, kTextWidth, false, TextCharSet(),
           EdgeExits{0, 0, 0, 0}, kInputExitKeys, &key, &changed, palette.MainColours[ColourField],
           palette.MainColours[ColourFieldEdit]);
  TrimRight(&text, ' ');
  TrimLeft(&text, ' ');
  // A text of spaces alone is already empty after the trims, so the caller treats it just like
  // Esc.
  if (key != keys::Enter) text.clear();
  return text;
}

bool RunSearch(Context& ctx, SelectionKind kind) {
  Selection& selection = ctx.view.selection;
  switch (kind) {
    case KindTitles:
      return SearchTitles(ctx.catalog, ctx.view.terms, ctx.storeUi.progress, &selection);
    case KindAuthors:
      return SearchAuthors(ctx.store, ctx.view.terms, ctx.storeUi.progress, &selection);
    // KindAllFields lands here, as would any kind not named above.
    default:
      return SearchAllFields(ctx.store, ctx.view.terms, ctx.storeUi.progress, &selection);
  }
}

}  // namespace

std::string TextSearchSuffix(std::string_view text, SelectionKind kind, int found) {
  // Zero also takes the plural. These literals are plain ASCII, so they need no _cp437.
  std::string suffix = found == 1 ? "fiche contenant " : "fiches contenant ";
  suffix += '"';
  suffix += text;
  suffix += '"';
  if (kind == KindTitles) suffix += " dans le champ Titre";
  if (kind == KindAuthors) suffix += " dans le champ Auteurs";
  // A 20-character text with the Auteurs ending makes 17 + 22 + 22 = 61 characters, within the
  // limit.
  return suffix.substr(0, kMaxHeader);
}

void TextSearch(Context& ctx, int row, SelectionKind kind) {
  Tui& tui = ctx.tui;
  const uint8_t background = tui.palette.MainColours[ColourBackground];
  FillRect(tui.screen, 2, 31, 22, 48, background, ' ');
  FillRect(tui.screen, 24, 2, 1, 78, background, ' ');
  // The box starts one row above the command, so the field at top + 1 lines up with it: row 13
  // gives top 12 and field row 13.
  int top = row - 1;
  const std::string text = AskText(ctx, top);
  if (text.empty()) return;

  // Of the menu's rows only 19 is affected: its top of 18 becomes 16, and the progress bar moves
  // from row 23 to 21.
  if (top > kLowestProgressTop) top = kLowestProgressTop;
  StartProgress(tui, top + 5, 39, 32, ctx.catalog.blockCount, "recherche");
  tui.keyboard.SetCursor(top + 3, 61);
  tui.library.ShowScreen(tui.screen, top, kBoxColumn, kSearchProgressScreen);
  WriteText(tui.screen, top + 1, kTextColumn, text);

  // Terms and kind are set before the search, so they stay changed even when it returns false.
  ctx.view.terms.SetText(text);
  ctx.view.selection.kind = kind;
  if (!RunSearch(ctx, kind)) return;
  Selection& selection = ctx.view.selection;
  const std::string suffix = TextSearchSuffix(text, kind, selection.count);
  // Sorted in the same order that the browser is told about below; the count in the suffix is not
  // changed by it.
  SortSelection(&selection, ByTitle, ctx.storeUi.messages);
  BrowseSelection(ctx, ByTitle, selection.count == 1 ? "Seulement" : "", suffix);
}

}  // namespace varnelle
