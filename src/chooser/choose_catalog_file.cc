/*
 * Runs the chooser as two zones, the directory field and the file list, which pass the focus to
 * each other by the key each returns. Both work on one Chooser made for the call: EditDirectory
 * may replace its directory and have Scan refill its list, and RunList moves the position in that
 * list. The caller's entry is written only when Enter picks a file, so Esc has nothing to undo.
 */
#include "chooser/choose_catalog_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "chooser/catalog_directory.h"
#include "chooser/catalog_scan.h"
#include "chooser/chooser_list.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/line_editor.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kTitleRow = 12;
constexpr int kTitleColumn = 6;
constexpr int kFieldRow = 14;
constexpr int kFieldColumn = 11;
constexpr int kPromptRow = 24;
constexpr int kPromptColumn = 23;
constexpr int kPromptWidth = 56;
// RunList ends its prompt with the title: 43 columns of text and 9 of title make 52, within
// kPromptWidth.
constexpr size_t kMaxTitle = 9;

enum Zone { kDirectoryZone = 1, kListZone = 2 };

// The position in the list lives here, not in RunList, so a visit to the field or the help page
// comes back to the same entry.
struct Chooser {
  Context& ctx;
  std::string directory;
  ChooserList list;
};

// Reads the directory again into the list, with the notice over it while
// it runs, and what the list area says when nothing was found.
void Scan(Chooser& chooser) {
  Tui& tui = chooser.ctx.tui;
  std::string where = "\"" + chooser.directory + "\"";
  ShowMessageBox(tui, "Recherche des fichiers de Varnelle dans :", where, BoxPatience,
                 tui.palette.MainColours[ColourNoticeBox]);
  ScanResult result = ScanCatalogFiles(chooser.ctx.dos, chooser.directory, &chooser.list.files);
  // The old position means nothing for the new files: with topIndex still 8 and two files found,
  // DrawChooserList would draw no entry.
  chooser.list.Reset();
  ShowMessageBox(tui, "", "", BoxClose, 0);
  DrawChooserList(tui, chooser.list);
  // Written after the empty list is drawn, which would blank these rows; the next DrawChooserList
  // removes the message the same way.
  if (result == ScanResult::kNoDirectory) {
    WriteText(tui.screen, 17, 21, "Le répertoire spécifié n'existe pas."_cp437);
    WriteText(tui.screen, 20, 21, "Veuillez recommencer.");
  } else if (chooser.list.files.empty()) {
    WriteText(tui.screen, 18, 21, "Pas de fichiers de Varnelle");
    WriteText(tui.screen, 19, 21, "dans ce répertoire."_cp437);
  }
}

// The directory field, until a key leaves it; a changed directory, or
// Enter, reads the directory again.
KeyCode EditDirectory(Chooser& chooser) {
  static constexpr std::array<KeyCode, 7> kExitKeys{keys::Esc, keys::Enter, keys::F1, keys::Up,
                                                    keys::Down, keys::Tab, keys::ShiftTab};
  Context& ctx = chooser.ctx;
  const Palette& palette = ctx.tui.palette;
  // The literal is split because E is a hexadecimal digit: \x02E would be read as one escape.
  WriteStatusLine(ctx.tui, kPromptRow, kPromptColumn, "Entrez un nom et chemin de fichier, puis \x02" "Enter\x02.");
  KeyCode key = 0;
  bool changed = false;
  EditLine(ctx.tui.keyboard, ctx.editor, kFieldRow, kFieldColumn, &chooser.directory, kDirectoryFieldWidth,
           true, FileNameCharSet(), EdgeExits{0, 0, 1, 0}, kExitKeys, &key, &changed,
           palette.ChooserColours[ChooserField], palette.ChooserColours[ChooserFieldEdit]);
  // Leaving an unchanged field with Tab or an arrow skips the scan, which would put the list back
  // on its first entry.
  if (changed || key == keys::Enter) {
    chooser.directory = NormaliseDirectory(ctx.dos, chooser.directory);
    // Padded to the whole field, so that nothing of a longer typed text stays behind the
    // normalised path.
    WriteText(ctx.tui.screen, kFieldRow, kFieldColumn, PadRight(chooser.directory, kDirectoryFieldWidth));
    Scan(chooser);
  }
  return key;
}

KeyCode RunList(Chooser& chooser, std::string_view title) {
  std::string prompt("\x02\x18\x19\x02 sélectionne le fichier, \x02" "Enter\x02 effectue :"_cp437);
  prompt += title;
  WriteStatusLine(chooser.ctx.tui, kPromptRow, kPromptColumn, prompt);
  return RunChooserListKeys(chooser.ctx.tui, chooser.list);
}

}  // namespace

bool ChooseCatalogFile(Context& ctx, CatalogEntry* entry, std::string_view title) {
  Tui& tui = ctx.tui;
  title = title.substr(0, std::min(title.size(), kMaxTitle));
  tui.library.ShowScreen(tui.screen, kTitleRow, 3, kChooserScreen);
  std::string heading = "\xDF ";
  heading += title;
  heading += " d'un fichier existant \xDF";
  WriteText(tui.screen, kTitleRow, kTitleColumn, heading);

  Chooser chooser{ctx, entry->directory.substr(0, kMaxDirectoryLength), {}};
  if (chooser.directory.empty()) chooser.directory = ".";
  chooser.directory = NormaliseDirectory(ctx.dos, chooser.directory);
  WriteText(tui.screen, kFieldRow, kFieldColumn, chooser.directory);
  Scan(chooser);

  int zone = kListZone;
  for (;;) {
    // The two prompts differ in length, so the row is wiped before either is written.
    FillRect(tui.screen, kPromptRow, kPromptColumn, 1, kPromptWidth, tui.palette.ChooserColours[ChooserPrompt],
             ' ');
    KeyCode key = 0;
    if (zone == kDirectoryZone) {
      key = EditDirectory(chooser);
    } else if (chooser.list.files.empty()) {
      // An empty list never gets the focus: RunChooserListKeys needs an entry to highlight and to
      // pick.
      zone = kDirectoryZone;
      continue;
    } else {
      key = RunList(chooser, title);
    }
    switch (key) {
      case keys::Esc:
        return false;
      case keys::Tab:
      case keys::ShiftTab:
      case keys::Up:
      case keys::Down:
        // From the list, Up arrives here only when pressed on the first entry; elsewhere the list
        // handles it itself.
        zone = zone == kDirectoryZone ? kListZone : kDirectoryZone;
        break;
      case keys::Enter:
        // EditDirectory has already read the directory for this Enter; only the focus is left to
        // move.
        if (zone == kDirectoryZone) {
          zone = kListZone;
          break;
        }
        {
          // currentIndex counts from 1. The list is not empty here, as RunList is not called
          // without files.
          const ListedCatalog& chosen = chooser.list.files[chooser.list.currentIndex - 1];
          entry->directory = chooser.directory;
          entry->name = chosen.name;
          entry->extension = ".KAT";
          entry->description = chosen.description;
        }
        return true;
      case keys::F1:
        ShowHelpPage(tui, kChooserHelpPage);
        break;
      default:
        break;
    }
  }
}

}  // namespace varnelle
