/*
 * Draws a catalogue's figures once, then runs a loop over two fields, the description and a
 * command bar, until F4 or Esc leaves. Each field's runner returns the key that ended it, and the
 * loop alone decides what that key does. Edits go to a local copy, which reaches the catalogue
 * entry only through F4. The bar turns Enter into the key of its current item, so both fields
 * share one set of commands.
 */
#include "info/information_screen.h"

#include <array>
#include <string>

#include "info/information_figures.h"
#include "platform/key_codes.h"
#include "text/cp437.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kValueColumn = 29;
constexpr int kDescriptionRow = 7;
constexpr int kDescriptionWidth = 40;
constexpr int kBarRow = 22;
constexpr int kPromptRow = 25;
// Both fields stop on these same keys. Enter has to be among them for RunBar to translate it.
constexpr std::array<KeyCode, 6> kExitKeys{keys::F1,       keys::F4,  keys::Esc,
                                           keys::ShiftTab, keys::Tab, keys::Enter};
// What Enter on each bar item stands for.
constexpr std::array<KeyCode, 3> kBarKeys{keys::F1, keys::F4, keys::Esc};

enum Field { kDescriptionField, kBarField };

// The order matters: the fill comes first, then the labels, then the values over them from column
// 29.
void ShowFigures(Context& ctx) {
  Screen& screen = ctx.tui.screen;
  FillRect(screen, 1, 1, kScreenRows, kScreenColumns, ctx.tui.palette.MainColours[ColourBackground],
           ' ');
  ctx.tui.library.ShowScreen(screen, 3, 3, kInformationScreen);
  const InformationFigures f = ComputeInformationFigures(ctx.catalog, ctx.dos);
  // The pointers refer to strings inside f, which must outlive this table.
  const std::array<std::pair<int, const std::string*>, 8> lines{{{5, &f.nameLine1},
                                                                 {6, &f.nameLine2},
                                                                 {9, &f.diskTotal},
                                                                 {10, &f.diskFree},
                                                                 {13, &f.records},
                                                                 {15, &f.fileSize},
                                                                 {16, &f.recordBytes},
                                                                 {17, &f.freeBytes}}};
  for (const auto& [row, text] : lines) WriteText(screen, row, kValueColumn, *text);
  WriteText(screen, kDescriptionRow, kValueColumn, ctx.catalog.entry.description);
}

// Both prompts show 51 characters, the \x02 marks taking no column, so either one covers the
// other.
void WriteFieldPrompt(Context& ctx, Field field) {
  if (field == kDescriptionField) {
    WriteStatusLine(ctx.tui, kPromptRow, 23, "Entrez un commentaire pour ce fichier de catalogue.");
  } else {
    // The literal is split after \x02 because a hex escape would otherwise take in the E of
    // "Enter".
    WriteStatusLine(ctx.tui, kPromptRow, 23,
                    "Sélectionnez une action avec \x02\x1B\x1A\x02 puis tapez : \x02"
                    "Enter\x02."_cp437);
  }
}

KeyCode EditDescription(Context& ctx, std::string* description) {
  const Palette& palette = ctx.tui.palette;
  KeyCode key = 0;
  bool changed = false;
  EditLine(ctx.tui.keyboard, ctx.editor, kDescriptionRow, kValueColumn, description,
           kDescriptionWidth, false, TextCharSet(), EdgeExits{1, 0, 1, 0}, kExitKeys, &key,
           &changed, palette.MainColours[ColourField], palette.MainColours[ColourFieldEdit]);
  return key;
}

// *item counts from 1 and keeps the current item between calls. Items start 26 columns apart (23
// wide plus a gap of 3), at columns 3, 29 and 55.
KeyCode RunBar(Context& ctx, int* item) {
  // Three items side by side; Up and Down leave the bar.
  const MenuLayout layout{.top = kBarRow,
                          .left = 3,
                          .perColumn = 1,
                          .itemHeight = 1,
                          .itemWidth = 23,
                          .rowGap = 1,
                          .colGap = 3,
                          .cursorRow = 0,
                          .cursorCol = 5,
                          .hotKeys = "ACS",
                          .edgeExits = EdgeExits{1, 0, 1, 0},
                          .exitKeys = kExitKeys,
                          .highlightAttr = ctx.tui.palette.MainColours[ColourMenuHighlight]};
  KeyCode key = 0;
  RunMenu(ctx.tui, layout, item, &key);
  // Item 2, for example, reads kBarKeys[1] and returns F4. The caller therefore never sees Enter
  // from the bar.
  if (key == keys::Enter) key = kBarKeys[*item - 1];
  return key;
}

}  // namespace

AfterCommand InformationScreen(Context& ctx) {
  ShowFigures(ctx);
  const Palette& palette = ctx.tui.palette;
  WriteMarkedText(ctx.tui.screen, kPromptRow, 3, palette.MainColours[ColourBackground],
                  palette.MainColours[ColourPromptMarked],
                  " \x02"
                  "F1\x02 pour l'Aide.");

  std::string description = ctx.catalog.entry.description.substr(0, kDescriptionWidth);
  Field field = kDescriptionField;
  for (;;) {
    WriteFieldPrompt(ctx, field);
    // The bar's item lives in the context, so the next visit opens on the item last used.
    const KeyCode key = field == kDescriptionField ? EditDescription(ctx, &description)
                                                   : RunBar(ctx, &ctx.remembered.informationItem);
    switch (key) {
      case keys::Up:
      case keys::Down:
      case keys::Tab:
      case keys::ShiftTab:
      case keys::Enter:
        // With only two fields, forward and backward keys both come down to a swap.
        field = field == kDescriptionField ? kBarField : kDescriptionField;
        break;
      case keys::F1:
        // The field is left alone, so the loop resumes where help was called.
        ShowHelp(ctx.tui, kInformationHelp);
        break;
      case keys::F4:
        // Comparing texts means that a letter typed and then erased causes no write.
        if (description != ctx.catalog.entry.description) {
          // WriteHeader is given no text, so the entry must hold the new description before the
          // call.
          ctx.catalog.entry.description = description;
          // A failed write has shown its retry prompt; the description stays
          // in memory for the next header write.
          static_cast<void>(ctx.store.WriteHeader());
        }
        return AfterCommand::kRedrawBackground;
      case keys::Esc:
        return AfterCommand::kRedrawBackground;
      default:
        break;
    }
  }
}

}  // namespace varnelle
