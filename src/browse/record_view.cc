/*
 * Shows one record of the selection at a time and runs the command bar with it until the user
 * leaves or no entry is left. Each turn of the loop brings the screen up to date, waits for a key
 * and acts on it. Two variables decide what is redrawn: drawn stands for the screen frame, shown
 * for the position whose record is displayed. Paging just moves list.current, and the next turn
 * reads and draws the record.
 */
#include "browse/record_view.h"

#include <algorithm>
#include <array>

#include "browse/command_bar.h"
#include "browse/record_commands.h"
#include "catalog/record.h"
#include "report/print_record.h"
#include "report/report_dialog.h"
#include "text/cp437.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

// Also what the "PSALEIRD" items stand for: the first eight.
constexpr std::array<KeyCode, 12> kRecordViewKeys{keys::PgUp, keys::PgDn, keys::F1,  keys::F2,
                                                  keys::F4,   keys::F5,   keys::F6,  keys::F8,
                                                  keys::F10,  keys::Enter, keys::Esc, keys::Del};
// Differs from every position, even the 0 left when nothing could be read, so setting shown to it
// forces a fresh read.
constexpr int kNotShown = -1;

KeyCode RunBar(Context& ctx) {
  ctx.tui.library.ShowScreen(ctx.tui.screen, 20, 1, kRecordCommandBar);
  // "PSALEIRD" in two rows; only Up leaves it.
  constexpr CommandBar bar{.top = 22,
                           .perColumn = 2,
                           .itemWidth = 17,
                           .cursorCol = 7,
                           .hotKeys = "PSALEIRD",
                           .edgeExits = EdgeExits{1, 0, 0, 0},
                           .keys = kRecordViewKeys};
  // The bar's item is kept in ctx.remembered, so it outlasts both this call and the view.
  return RunCommandBar(ctx, bar, &ctx.remembered.recordBarItem);
}

void Tell(Context& ctx, std::string_view line) {
  ShowMessageBox(ctx.tui, line, "", BoxAcknowledge, ctx.tui.palette.MainColours[ColourMessageBox]);
}

}  // namespace

void RecordView(BrowseSession& s) {
  Context& ctx = s.ctx;
  IndexScrollList& list = s.list;
  const int r = list.current - list.top;
  // Kept for when no record can be read, since looking for one counts list.current down to 0.
  const uint16_t openedOn = list.current;
  int shown = kNotShown;
  bool drawn = false;
  int slot = 0;
  CatalogRecord record;
  for (bool leave = false; !leave;) {
    if (!drawn) {
      ctx.tui.library.ShowScreen(ctx.tui.screen, 1, 1, kRecordScreen);
      drawn = true;
    }
    // PgDn from 5 onto an unreadable 6 comes back to 5; PgUp from 6 onto an unreadable 5 goes on
    // to 4. Slot and record are refilled together, so the commands below act on the record shown.
    if (shown != list.current) {
      // A record that cannot be read gives way to the one before it.
      while (list.current > 0 && !LocateAndLoad(ctx, s.CurrentSummary(), &slot, &record)) --list.current;
      shown = list.current;
      // Deletions may have shortened the list since: opened on 5 with 4 entries left, it settles
      // on 4.
      if (shown == 0) {
        // None could be read: the list stays where it was opened.
        list.current = std::min(openedOn, list.count);
        break;
      }
      DisplayCurrent(ctx, record, false);
    }
    switch (RunBar(ctx)) {
      case keys::PgUp:
        if (list.current > 1) {
          --list.current;
        } else {
          Tell(ctx, "Ceci est la première fiche de la liste !"_cp437);
        }
        break;
      case keys::PgDn:
        if (list.current < list.count) {
          ++list.current;
        } else {
          Tell(ctx, "Ceci est la dernière fiche de la liste !"_cp437);
        }
        break;
      case keys::F1:
        ShowHelpPage(ctx.tui, kRecordViewHelpPage);
        break;
      case keys::F4:
        // The record is shown again only when it has moved, or when the
        // change lost it: the next one then takes its place.
        DisplayCurrent(ctx, record, true);
        // After a loss the next entry has the same position, so shown would still match and the
        // old record would stay on screen.
        if (!ModifyCurrent(s, &slot, record)) shown = kNotShown;
        break;
      case keys::F5:
        // Only row 22 is blanked. RunBar draws the bar again on the next turn, so neither variable
        // is reset.
        FillRect(ctx.tui.screen, 22, 1, 1, 80, ctx.tui.palette.MainColours[ColourBackground], ' ');
        PrintOneRecord(ctx, record);
        break;
      case keys::F6:
        ReportDialog(ctx, ctx.view.selection, ctx.view.terms, &ctx.remembered.reportBarItem);
        // Both are reset, so the frame and the record are drawn again over what the dialog left.
        drawn = false;
        shown = kNotShown;
        break;
      case keys::F8:
      case keys::Del:
        DisplayCurrent(ctx, record, true);
        DeleteCurrent(s, slot);
        // Needed for either answer: after a deletion the same number means another record, and
        // after a refusal the record is shown again.
        shown = kNotShown;
        break;
      case keys::F2:
      case keys::Esc:
      case keys::F10:
        leave = true;
        break;
      default:
        break;
    }
    // Leaves before another turn could start without a current entry.
    if (s.selection().count == 0) leave = true;
  }
  if (list.count > 0) TopFromIndex(list, r);
}

}  // namespace varnelle
