/*
 * Runs the keyword search screen, where the user gathers terms and then browses the records found.
 * In KeywordSearch the focus decides whether PickKeyword or RunCommandBar reads next, and one
 * switch acts on the key either gives back. The terms live in ctx.view.terms: ChooseTerm changes
 * them while the picker is running, the switch between runs, and DrawTermsPanel must follow each
 * change made on screen. F4 leads to SearchAndBrowse, which fills and sorts ctx.view.selection,
 * after which the screen is built afresh.
 */
#include "browse/keyword_search.h"

#include <array>
#include <string>

#include "browse/command_bar.h"
#include "browse/keyword_picker.h"
#include "browse/record_browser.h"
#include "search/sort_selection.h"
#include "search/summary_searches.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kPanelRow = 6;  // term i on row i + 5
constexpr int kPanelColumn = 7;
constexpr int kPanelWidth = 21;
constexpr int kPromptRow = 25;
constexpr int kPromptColumn = 22;

// Also what the "ARES" items stand for: the first four.
constexpr std::array<KeyCode, 7> kKeywordSearchKeys{keys::F1,    keys::F4,  keys::F8,      keys::Esc,
                                                    keys::Enter, keys::Tab, keys::ShiftTab};

// "ARES": help, search, clear the terms, leave.
constexpr CommandBar kKeywordBar{.top = 23,
                                 .itemWidth = 17,
                                 .cursorCol = 7,
                                 .hotKeys = "ARES",
                                 .edgeExits = EdgeExits{1, 0, 1, 0},
                                 .keys = kKeywordSearchKeys};

enum Focus { kPickerFocus, kBarFocus };

void WritePrompt(Context& ctx, Focus focus) {
  if (focus == kPickerFocus) {
    // The literal is broken before "Enter" because E is a hex digit and would be taken into the
    // \x02 escape.
    WriteStatusLine(ctx.tui, kPromptRow, kPromptColumn,
                    "\x02\x18\x19\x02 pour choisir un mot-cclé, \x02"
                    "Enter\x02 pour confirmer. "_cp437);
  } else {
    WriteStatusLine(ctx.tui, kPromptRow, kPromptColumn,
                    "\x02\x1B\x1A\x02 pour chosir une option, \x02"
                    "Enter\x02 pour confirmer."_cp437);
  }
}

// Searches the terms and browses what was found.
void SearchAndBrowse(Context& ctx) {
  Tui& tui = ctx.tui;
  const uint8_t background = tui.palette.MainColours[ColourBackground];
  // Clears only columns 41 to 80 above the prompt row, so the terms panel on the left stays in
  // view during the search.
  FillRect(tui.screen, 1, 41, 24, 40, background, ' ');
  FillRect(tui.screen, 25, 1, 1, 80, background, ' ');
  OpenProgress(tui, 6, 41, ctx.catalog.blockCount, "mots-clés"_cp437, "Recherche de mots-clés..."_cp437);
  Selection& selection = ctx.view.selection;
  // On false nothing is browsed, and KeywordSearch still rebuilds its screen.
  if (!SearchKeywords(ctx.catalog, ctx.view.terms, ctx.storeUi.progress, &selection)) return;
  // The sort must come first and use the same order as the browser, whose headings expect equal
  // groups side by side.
  SortSelection(&selection, ByTitle, ctx.storeUi.messages);
  // A count of 0 takes the plural branch too; the browser itself refuses an empty selection.
  if (selection.count == 1) {
    BrowseSelection(ctx, ByTitle, "Seulement", "fiche contient un des mots-clés."_cp437);
  } else {
    BrowseSelection(ctx, ByTitle, "", "fiches contenant un des mots-clés."_cp437);
  }
}

}  // namespace

void DrawTermsPanel(Context& ctx) {
  const SearchTerms& terms = ctx.view.terms;
  const uint8_t plain = ctx.tui.palette.ListColours[ListPlain];
  // Writes every slot, padded to 21 columns, so that removed or shorter terms leave no old text
  // behind.
  for (int i = 1; i <= kMaxSearchTerms; ++i) {
    const std::string text = i <= terms.termCount ? terms.Term(i) : std::string();
    WriteTextAttr(ctx.tui.screen, kPanelRow + i - 1, kPanelColumn, plain, PadRight(text, kPanelWidth));
  }
}

void ChooseTerm(Context& ctx, std::string_view keyword, bool* done) {
  SearchTerms& terms = ctx.view.terms;
  // Choosing a keyword that is already a term takes it out again, so this test comes before the
  // one for a full list.
  for (int i = 1; i <= terms.termCount; ++i) {
    if (terms.Term(i) != keyword) continue;
    // Term(i) counts from 1 but terms[] from 0. Removing the second of A, B, C copies C into
    // terms[1], then clears terms[2] and leaves a count of 2.
    for (int j = i; j < terms.termCount; ++j) terms.terms[j - 1] = terms.terms[j];
    terms.terms[terms.termCount - 1].clear();
    --terms.termCount;
    DrawTermsPanel(ctx);
    return;
  }
  if (terms.termCount == kMaxSearchTerms) {
    const std::string line1 = std::string("Vous ne pouvez spécifier que "_cp437) + IntToStr(kMaxSearchTerms) +
                              std::string(" mots-clés en même temps."_cp437);
    ShowMessageBox(ctx.tui, line1, "Autres mot-clés, autre recherche..."_cp437, BoxAcknowledge,
                   ctx.tui.palette.MainColours[ColourMessageBox]);
    return;
  }
  terms.terms[terms.termCount] = std::string(keyword.substr(0, kMaxSearchTermLength));
  ++terms.termCount;
  DrawTermsPanel(ctx);
  // A full list ends the picker, which then returns Enter, and KeywordSearch moves the focus to
  // the bar.
  if (terms.termCount == kMaxSearchTerms) *done = true;
}

void KeywordSearch(Context& ctx) {
  SearchTerms& terms = ctx.view.terms;
  // Reset once, outside the loop, so the terms survive a search and are shown again after
  // browsing.
  terms = SearchTerms{};
  KeywordPicker picker;
  const ChooseKeyword choose = [&ctx](std::string_view keyword, bool* done) { ChooseTerm(ctx, keyword, done); };
  for (;;) {
    // Tested on each round, since records can go while the user is browsing.
    if (!ctx.keywords.HasKeywords()) {
      ShowMessageBox(ctx.tui, "Pas de mots-clés indexés pour ce catalogue."_cp437, "", BoxAcknowledge,
                     ctx.tui.palette.MainColours[ColourMessageBox]);
      return;
    }
    ctx.tui.library.ShowScreen(ctx.tui.screen, 1, 1, kKeywordSearchScreen);
    DrawTermsPanel(ctx);
    Focus focus = kPickerFocus;
    // Makes the picker set itself up again in each round, which draws its half of the new screen
    // and restarts it at the index's first keyword. Within a round it stays false after the first
    // call, so switching focus keeps the list's place.
    bool firstTime = true;
    bool searched = false;
    while (!searched) {
      WritePrompt(ctx, focus);
      const KeyCode key = focus == kPickerFocus ? PickKeyword(ctx, picker, &firstTime, choose) : RunCommandBar(ctx, kKeywordBar, &ctx.remembered.keywordBarItem);
      switch (key) {
        case keys::Tab:
        case keys::ShiftTab:
        // Up is no exit key of the picker, so it only ever leads from the bar back to the picker.
        case keys::Up:
          focus = focus == kPickerFocus ? kBarFocus : kPickerFocus;
          break;
        case keys::Del:
        case keys::Backspace:
          // Takes off the newest term; the test keeps the index from falling below 0.
          if (terms.termCount > 0) {
            terms.terms[--terms.termCount].clear();
            DrawTermsPanel(ctx);
          }
          break;
        case keys::Enter:
          // Enter arrives from the picker alone, as the bar turns its own into the chosen item's
          // key.
          focus = kBarFocus;
          ctx.remembered.keywordBarItem = 1;
          break;
        case keys::Esc:
          return;
        case keys::F1:
          ShowHelpPage(ctx.tui, kKeywordHelpPage);
          break;
        case keys::F8:
          terms = SearchTerms{};
          DrawTermsPanel(ctx);
          break;
        case keys::F4:
          // From the picker, F4 without terms has already chosen the highlighted keyword, if there
          // is one. From the bar, no terms means leaving.
          if (terms.termCount == 0) return;
          SearchAndBrowse(ctx);
          // Ends the inner loop only; the outer one redraws the screen over what the browser left.
          searched = true;
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace varnelle
