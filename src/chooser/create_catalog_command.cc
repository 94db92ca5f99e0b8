/*
 * Runs the create dialog as a loop over three stops: the path, the description and the command
 * bar. Each pass writes the status line, lets the current stop handle keys until one ends it, then
 * acts on that key: move, help, create or leave. One Dialog holds both texts for the whole run, so
 * after a refused creation the user goes on with what was typed. Only Esc or a creation that
 * succeeds ends the loop, and both clear the work area first.
 */
#include "chooser/create_catalog_command.h"

#include <array>
#include <string>

#include "chooser/work_area.h"
#include "platform/dos_path.h"
#include "platform/file_exists.h"
#include "text/cp437.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/message_box.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

constexpr size_t kMaxPath = 56;
constexpr size_t kMaxDescription = 40;
constexpr int kPromptRow = 24;
constexpr int kPromptColumn = 21;

enum Field { kPathField = 1, kDescriptionField = 2, kBarField = 3 };

struct Neighbours {
  int up, down;
};
// Indexed by Field, so entry 0 is only a filler. The three stops form a ring: from the path (1),
// up leads to the bar (3) and down to the description (2).
constexpr std::array<Neighbours, 4> kNeighbours{{{0, 0}, {3, 2}, {1, 3}, {2, 1}}};

constexpr std::array<KeyCode, 8> kFieldExitKeys{keys::Enter, keys::Esc, keys::F1, keys::F4,
                                                keys::Up, keys::Down, keys::Tab, keys::ShiftTab};

std::string_view StatusLine(int field) {
  static constexpr std::string_view kPath = "Entrez le chemin et le nom du fichier à créer."_cp437;
  static constexpr std::string_view kDescription = "Entrez une description de ce catalogue.";
  // The literal is split before "Enter" because E is a hex digit: unsplit, it would be read as
  // part of the \x02 escape.
  static constexpr std::string_view kBar = "Tapez \x02\x1B\x1A\x02 pour sélectionner, \x02" "Enter\x02 pour confirmer."_cp437;
  switch (field) {
    case kPathField: return kPath;
    case kDescriptionField: return kDescription;
    default: return kBar;
  }
}

struct Dialog {
  Context& ctx;
  std::string path;
  std::string description;
  int field = kPathField;
};

void ShowError(Tui& tui, std::string_view line1, std::string_view line2) {
  ShowMessageBox(tui, line1, line2, BoxAcknowledge, tui.palette.MainColours[ColourMessageBox]);
}

void ShowFileExists(Tui& tui) {
  ShowError(tui, "Ce fichier existe déjà ! Veuillez"_cp437, "entrer un nom différent."_cp437);
}

// The path as DOS expands it, with ".KAT" in place of what was typed; the
// name with its new extension is expanded once more, so that it too is cut
// to 8.3 where the disk does not hold it.
DosPathParts CatalogueName(DosFiles& dos, std::string_view typed) {
  DosPathParts parts = SplitDosPath(dos.ExpandPath(typed));
  DosPathParts named = SplitDosPath(dos.ExpandPath(parts.directory + parts.name + ".KAT"));
  // Set again whatever the second expansion gave back, so the checks and the entry see .KAT:
  // catalogue123.data ends as CATALOGU and .KAT.
  named.extension = ".KAT";
  return named;
}

// F4: true when the catalogue was created (and is open).
bool Create(Dialog& dialog) {
  Context& ctx = dialog.ctx;
  Tui& tui = ctx.tui;
  DosPathParts parts = CatalogueName(ctx.dos, dialog.path);
  // An empty name (the path names a directory) or one that DOS would not
  // take, such as a second dot.
  if (!IsValidDosName(parts.name + parts.extension)) {
    ShowError(tui, "Nom de fichier incorrect. Veuillez", "recommencer.");
    return false;
  }
  if (FileExists(ctx.dos, parts.directory + parts.name + parts.extension)) {
    ShowFileExists(tui);
    return false;
  }
  // The store is handed no name, so the entry must be filled before the call. Both checks above
  // come first, so a name they refuse leaves the entry as it was.
  ctx.catalog.entry = CatalogEntry{parts.directory, parts.name, parts.extension, dialog.description};
  // The look above misses a file made since, or a dangling link.
  bool nameTaken = false;
  if (ctx.store.CreateCatalogFile(&nameTaken) != StoreOk) {
    if (nameTaken) {
      ShowFileExists(tui);
      return false;
    }
    ShowError(tui, std::string("Erreur disque pendant la création de \""_cp437) + parts.name + parts.extension + ".\"",
              "Opération annulée."_cp437);
    return false;
  }
  return true;
}

// Runs the current stop and returns the key that ended it. menuItem, counted from 1, is used by
// the bar alone.
KeyCode EditField(Dialog& dialog, int* menuItem) {
  Context& ctx = dialog.ctx;
  Tui& tui = ctx.tui;
  const Palette& palette = tui.palette;
  const Neighbours n = kNeighbours[dialog.field];
  const EdgeExits exits{static_cast<uint8_t>(n.up), 0, static_cast<uint8_t>(n.down), 0};
  KeyCode key = 0;
  bool changed = false;
  switch (dialog.field) {
    case kPathField:
      EditLine(tui.keyboard, ctx.editor, 14, 19, &dialog.path, kMaxPath, false, FileNameCharSet(), exits,
               kFieldExitKeys, &key, &changed, palette.MainColours[ColourField],
               palette.MainColours[ColourFieldEdit]);
      return key;
    case kDescriptionField:
      EditLine(tui.keyboard, ctx.editor, 16, 19, &dialog.description, kMaxDescription, false, TextCharSet(),
               exits, kFieldExitKeys, &key, &changed, palette.MainColours[ColourField],
               palette.MainColours[ColourFieldEdit]);
      return key;
    default: {
      // Up and Down are not listed: the bar is a single row, so both leave it through the edge
      // exits.
      static constexpr std::array<KeyCode, 6> kBarExitKeys{keys::F1, keys::F4, keys::Esc,
                                                           keys::Enter, keys::Tab, keys::ShiftTab};
      static constexpr std::array<KeyCode, 3> kItemKeys{keys::F1, keys::F4, keys::Esc};
      // Items stand 27 columns apart (21 wide plus a gap of 6), so the cursor sits at column 3 + 5
      // = 8, then 35, then 62.
      const MenuLayout bar{.top = 20, .left = 3, .perColumn = 1, .itemHeight = 1, .itemWidth = 21,
                           .rowGap = 1, .colGap = 6, .cursorRow = 0, .cursorCol = 5, .hotKeys = "ACS",
                           .edgeExits = exits, .exitKeys = kBarExitKeys,
                           .highlightAttr = palette.MainColours[ColourMenuHighlight]};
      RunMenu(tui, bar, menuItem, &key);
      // Enter becomes the key of the highlighted item: item 2 gives F4. An Enter that reaches the
      // caller therefore comes from a text field, where it moves on to the next stop.
      return key == keys::Enter ? kItemKeys[*menuItem - 1] : key;
    }
  }
}

}  // namespace

AfterCommand CreateCatalogCommand(Context& ctx) {
  Tui& tui = ctx.tui;
  tui.library.ShowScreen(tui.screen, 11, 3, kOpenCreateScreen);
  // The path starts as the current entry's directory, cut to what the field can hold.
  Dialog dialog{ctx, ctx.catalog.entry.directory.substr(0, kMaxPath), "", kPathField};
  for (;;) {
    WriteStatusLine(tui, kPromptRow, kPromptColumn, StatusLine(dialog.field));
    const KeyCode key = EditField(dialog, &ctx.remembered.createItem);
    const Neighbours n = kNeighbours[dialog.field];
    switch (key) {
      case keys::Up:
      case keys::ShiftTab:
        dialog.field = n.up;
        break;
      case keys::Enter:
      case keys::Down:
      case keys::Tab:
        dialog.field = n.down;
        break;
      case keys::Esc:
        ClearWorkArea(tui);
        return AfterCommand::kRedrawMenu;
      case keys::F1:
        ShowHelpPage(tui, kOpenCreateHelpPage);
        break;
      case keys::F4:
        if (Create(dialog)) {
          ClearWorkArea(tui);
          return AfterCommand::kRedrawMenu;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace varnelle
