/*
 * Runs a selection of records as an interactive list until the user leaves or no record remains.
 * Each pass of the loop in BrowseSelection redraws the screen if needed, lets either the list or
 * the command bar read a key, and runs the command it stands for. A step that has dealt with the
 * key itself hands back 0 or a key the loop has no case for. The session carries the list position
 * and drawing state the helpers share, while the selection belongs to the context's view.
 */
#include "browse/record_browser.h"

#include <array>

#include "browse/browse_page.h"
#include "browse/browse_session.h"
#include "browse/command_bar.h"
#include "browse/record_commands.h"
#include "browse/record_view.h"
#include "report/report_dialog.h"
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

// Also what the "AVERD" items stand for: the first five.
constexpr std::array<KeyCode, 13> kBrowserKeys{keys::F1,  keys::F2,    keys::F4,  keys::F6,       keys::F8,
                                               keys::F9,  keys::F10,   keys::Enter, keys::Tab, keys::ShiftTab,
                                               keys::Esc, keys::Del,   keys::F5};
constexpr int kHeaderRow = 3;
constexpr int kPromptRow = 25;
constexpr int kPromptColumn = 22;
constexpr int kTitleColumn = 19;

// Which part reads the next key. Commands leave it alone, so one started from the bar comes back
// to the bar.
enum Focus { kListFocus, kBarFocus };

void Tell(Context& ctx, std::string_view line1, std::string_view line2, int mode) {
  ShowMessageBox(ctx.tui, line1, line2, mode, ctx.tui.palette.MainColours[ColourMessageBox]);
}

// An empty title gives 0, which no typed character matches, since ListStep only searches for codes
// from 32 up.
uint8_t TitleInitial(const RecordSummary& summary) {
  return summary.title.empty() ? 0 : UpCase(static_cast<uint8_t>(summary.title[0]));
}

// The next title after the current one, wrapping, whose initial is c; the
// found record keeps the current record's row.
void JumpToInitial(BrowseSession& s, uint8_t c) {
  IndexScrollList& list = s.list;
  // The distance from the top of the page, kept so that the bar stays put: with top 1 and current
  // 3 it is 2, and the title found becomes the third item where the list allows.
  const int r = list.current - list.top;
  // The main loop does not repaint after a letter, so the list has to be told to.
  list.redraw = true;
  for (int step = 1; step < list.count; ++step) {
    // Positions count from 1, hence the shift down and up around the remainder: with 5 records and
    // current 4, the steps try 5, 1, 2 and 3. The current record is not tried, so without a match
    // it simply stays current.
    const int p = (list.current - 1 + step) % list.count + 1;
    if (TitleInitial(*s.selection().Entry(p)) == c) {
      list.current = static_cast<uint16_t>(p);
      break;
    }
  }
  TopFromIndex(list, r);
}

KeyCode ListStep(BrowseSession& s, Focus* focus) {
  KeyCode key = 0;
  RunIndexList(s.ctx.tui.keyboard, s.list, &key);
  // Enter becomes F2 so that the main loop needs one case for viewing a record.
  if (key == keys::Enter) return keys::F2;
  if (key == keys::Tab || key == keys::ShiftTab) {
    *focus = kBarFocus;
    return 0;
  }
  const uint8_t c = KeyChar(key);
  // Codes below 32 are not printable, so the key goes back as a command; anything else is a search
  // letter and is used up here.
  if (c < 32) return key;
  JumpToInitial(s, UpCase(c));
  return 0;
}

KeyCode BarStep(BrowseSession& s, Focus* focus) {
  Context& ctx = s.ctx;
  // The current record stays marked in another colour while the bar has the keys, and turns plain
  // again afterwards; the list paints its own highlight.
  PaintCurrentBar(ctx.tui, s.list, s.draw, ctx.tui.palette.ListColours[ListMarker]);
  // Hot keys pair with the first entries of kBrowserKeys by position: V, the second letter, stands
  // for F2. Changing the order of one means changing the other.
  constexpr CommandBar bar{.top = 23,
                           .itemWidth = 13,
                           .cursorCol = 5,
                           .hotKeys = "AVERD",
                           .edgeExits = EdgeExits{1, 0, 1, 0},
                           .keys = kBrowserKeys};
  const KeyCode key = RunCommandBar(ctx, bar, &ctx.remembered.listBarItem);
  PaintCurrentBar(ctx.tui, s.list, s.draw, ctx.tui.palette.ListColours[ListPlain]);
  if (key == keys::Up || key == keys::Down || key == keys::Tab || key == keys::ShiftTab) *focus = kListFocus;
  return key;
}

void DrawScreen(BrowseSession& s, std::string_view prefix, std::string_view suffix) {
  Tui& tui = s.ctx.tui;
  // Built anew on each drawing, so the count follows deletions.
  const std::string header =
      std::string(prefix) + " " + IntToStr(s.selection().count) + " " + std::string(suffix);
  tui.library.ShowScreen(tui.screen, 1, 1, kRecordListScreen);
  WriteCentred(tui.screen, kHeaderRow, 1, 80, KeepAttribute, header);
  DrawBrowsePage(tui, s.selection(), s.list, s.draw, 0);
  // The page has just been painted, so a pending request from a letter search is dropped.
  s.list.redraw = false;
}

// F9: the next order, on the same record and row.
void ChangeOrder(BrowseSession& s) {
  IndexScrollList& list = s.list;
  s.draw.order = static_cast<SortOrder>((s.draw.order + 1) % 3);
  // Taken before the sort, which can give the record another position; it is looked up again
  // afterwards, and the first record stands in if it is not found.
  const RecordSummary* summary = s.CurrentSummary();
  const int r = list.current - list.top;
  SortSelection(&s.selection(), s.draw.order, s.ctx.storeUi.messages);
  const int position = PositionInSelection(s.selection(), summary);
  list.current = static_cast<uint16_t>(position > 0 ? position : 1);
  TopFromIndex(list, r);
  DrawBrowsePage(s.ctx.tui, s.selection(), list, s.draw, 0);
}

}  // namespace

std::string WholeCatalogPrefix(const CatalogEntry& entry) {
  // Name and extension are joined as they are, so the extension brings its own dot.
  return "Ce catalogue, \"" + entry.name + entry.extension + "\", contient";
}

void BrowseAll(Context& ctx, SortOrder order) {
  Selection& selection = ctx.view.selection;
  SelectAll(ctx.catalog, &selection);
  if (selection.count == 0) {
    Tell(ctx, "Pas de fiches logiciels à visualiser."_cp437, "Vous pouvez en créer ou ouvrir un catalogue."_cp437,
         BoxAcknowledge);
    return;
  }
  // BrowseSelection does not sort, it only draws headings for the order it is given, so the same
  // order must go to both calls.
  SortSelection(&selection, order, ctx.storeUi.messages);
  BrowseSelection(ctx, order, WholeCatalogPrefix(ctx.catalog.entry), "fiches au total.");
}

void BrowseSelection(Context& ctx, SortOrder order, std::string_view prefix, std::string_view suffix) {
  if (ctx.view.selection.count == 0) {
    Tell(ctx, "Aucune fiche n'a été sélectionnée..."_cp437, "", BoxAcknowledge);
    return;
  }
  BrowseSession s(ctx);
  IndexScrollList& list = s.list;
  list.count = ctx.view.selection.count;
  list.redraw = false;
  // Lets typed characters out of the list, for ListStep to search by initial.
  list.acceptChars = true;
  list.exitKeys = kBrowserKeys;
  // The callbacks are stored in the session's own list and hold a reference to the session, so it
  // must stay in place while the list is in use.
  list.highlight = [&s](IndexScrollList& l) {
    PaintCurrentBar(s.ctx.tui, l, s.draw, s.ctx.tui.palette.ListColours[ListHighlight]);
    s.ctx.tui.keyboard.SetCursor(CurrentRow(l, s.draw), kTitleColumn);
  };
  list.unhighlight = [&s](IndexScrollList& l) {
    PaintCurrentBar(s.ctx.tui, l, s.draw, s.ctx.tui.palette.ListColours[ListPlain]);
  };
  list.redrawPage = [&s](IndexScrollList& l, KeyCode key) { DrawBrowsePage(s.ctx.tui, s.selection(), l, s.draw, key); };
  s.draw.order = order;

  Focus focus = kListFocus;
  // Cleared by commands that may cover the screen or change the records. F9 leaves it set because
  // ChangeOrder repaints the page and the header does not depend on the order.
  bool drawn = false;
  for (;;) {
    if (!drawn) {
      DrawScreen(s, prefix, suffix);
      drawn = true;
    }
    KeyCode key = 0;
    if (focus == kListFocus) {
      WriteStatusLine(ctx.tui, kPromptRow, kPromptColumn,
                      "\x02\x18\x19 Home End PgUp PgDn\x02 pour vous déplacer."_cp437);
      key = ListStep(s, &focus);
    } else {
      WriteStatusLine(ctx.tui, kPromptRow, kPromptColumn,
                      " \x02\x1B\x1A\x02 pour sélectionner, \x02"
                      "Enter\x02 pour choisir."_cp437);
      key = BarStep(s, &focus);
    }
    switch (key) {
      case keys::F1:
        ShowHelp(ctx.tui, kRecordListHelp);
        break;
      case keys::F2:
        RecordView(s);
        drawn = false;
        break;
      case keys::F4:
      case keys::F5:
      case keys::F8:
      case keys::Del:
        RunOnCurrent(s, key);
        drawn = false;
        break;
      case keys::F6:
        ReportDialog(ctx, ctx.view.selection, ctx.view.terms, &ctx.remembered.reportBarItem);
        drawn = false;
        break;
      case keys::F9:
        ChangeOrder(s);
        break;
      case keys::Esc:
      case keys::F10:
        return;
      default:
        break;
    }
    // A command may have removed the last record, here or from within the record view. This has to
    // be checked before the next pass, which would draw the list and work on a current record.
    if (ctx.view.selection.count == 0) {
      Tell(ctx, "Fin des fiches dans cette liste.", "", BoxQuietAcknowledge);
      return;
    }
  }
}

}  // namespace varnelle
