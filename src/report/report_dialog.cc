/*
 * Runs a form of four fields, where each field's control reads keys until one ends it and hands
 * that key to a single loop. The loop moves between fields, opens the help, leaves, or checks and
 * starts the report. The command bar turns its items into the same keys, so both ways of giving a
 * command meet in one switch. The choices live as long as one call, while the bar's item belongs
 * to the caller.
 */
#include "report/report_dialog.h"

#include <array>
#include <string>
#include <string_view>

#include "entry/select_value.h"
#include "platform/key_codes.h"
#include "report/confirm_report.h"
#include "report/report_choices.h"
#include "report/run_report.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

// F1, F4 and Esc first: the bar's items stand for them in this order.
constexpr std::array<KeyCode, 6> kDialogKeys{keys::F1, keys::F4, keys::Esc, keys::Enter, keys::Tab,
                                             keys::ShiftTab};
constexpr EdgeExits kDialogEdges{1, 0, 1, 0};

// Both arrays are indexed by the enum values of the choices, so their order must follow ReportKind
// and OutputKind.
constexpr std::array<std::string_view, 2> kKindTexts{"Sommaire", "Complet"};
constexpr std::array<std::string_view, 2> kOutputTexts{"Imprim.", "Fichier"};

constexpr int kCountRow = 7, kPagesRow = 8, kKindRow = 11, kOutputRow = 13, kFileRow = 15;
constexpr int kValueColumn = 22;
constexpr size_t kLongestDirectory = 47;

// The 02h bytes enclose key names shown in the marked colour and take no cell on the row. The
// literals are split after them because a hex escape runs on through hex digits: "\x02E" would be
// the single byte 2Eh.
std::string_view FieldPrompt(int field) {
  switch (field) {
    case FieldReportKind: return "Tapez \x02" "Espace\x02 pour choisir entre Sommaire et Complet.";
    case FieldOutputKind: return "Tapez \x02" "Espace\x02 pour chosir entre imprimante et fichier";
    case FieldFileName: return "Entrer un nom de fichier si vous avez choisi cette opt";
    default: return "Tapez \x02\x1B\x1A\x02 pour sélectionner puis \x02" "Enter\x02."_cp437;
  }
}

class Dialog {
 public:
  Dialog(Context& ctx, const Selection& selection, const SearchTerms& terms, int* barItem)
      : ctx_(ctx), selection_(selection), terms_(terms), barItem_(barItem) {
    const std::string& directory = ctx.catalog.entry.directory;
    // A directory of at most 47 characters leaves 8 or more of the field's 55 for the name; a
    // longer one leaves the field empty.
    if (directory.size() <= kLongestDirectory) choices_.reportFileName = directory;
  }

  void Run() {
    Draw();
    for (;;) {
      // Written on each pass, since the last key may have moved to another field, as may a refused
      // file name.
      WriteStatusLine(ctx_.tui, kScreenRows, 23, FieldPrompt(choices_.currentField));
      KeyCode key = EditField();
      switch (key) {
        case keys::ShiftTab:
        case keys::Up:
          // The fields form a ring: back from the first goes to the bar, and forward from the bar
          // to the first.
          choices_.currentField = choices_.currentField == FieldReportKind ? FieldCommands : choices_.currentField - 1;
          break;
        case keys::Tab:
        case keys::Enter:
        case keys::Down:
          choices_.currentField = choices_.currentField == FieldCommands ? FieldReportKind : choices_.currentField + 1;
          break;
        case keys::F1:
          ShowHelp(ctx_.tui, kReportHelp);
          break;
        case keys::Esc:
          return;
        case keys::F4:
          // Without a confirmation the loop simply goes on, for the question has put its rows
          // back. After a report that returns false the whole screen is drawn again, with the
          // choices as they stand.
          if (ConfirmReportStart(ctx_, &choices_)) {
            if (RunReport(ctx_, selection_, terms_, &choices_)) return;
            Draw();
          }
          break;
        default:
          break;
      }
    }
  }

 private:
  uint8_t Colour(MainColour c) const { return ctx_.tui.palette.MainColours[c]; }

  void Draw() {
    Screen& screen = ctx_.tui.screen;
    // The order matters: the background clears everything, the stored screen goes on top, and the
    // values are written last.
    FillRect(screen, 1, 1, kScreenRows, kScreenColumns, Colour(ColourBackground), ' ');
    ctx_.tui.library.ShowScreen(screen, 5, 2, kReportScreen);
    const int count = selection_.count;
    WriteText(screen, kCountRow, kValueColumn, IntToStr(count));
    WriteText(screen, kPagesRow, kValueColumn,
              IntToStr((count + 6) / 7) + " (Sommaire), ou " + IntToStr((count + 2) / 3) + " (Complet).");
    WriteTextAttr(screen, kKindRow, kValueColumn, Colour(ColourField), PadRight(kKindTexts[choices_.reportKind], 10));
    WriteTextAttr(screen, kOutputRow, kValueColumn, Colour(ColourField),
                  PadRight(kOutputTexts[choices_.outputKind], 10));
    WriteTextAttr(screen, kFileRow, kValueColumn, Colour(ColourField),
                  PadRight(choices_.reportFileName, kMaxReportFileName));
    WriteStatusLine(ctx_.tui, kScreenRows, 3, " \x02" "F1\x02 pour l'Aide.");
  }

  // The chosen index, 0 or 1, goes straight into *value; the key that ended the choice is returned
  // for Run to act on.
  KeyCode Choose(int row, const std::array<std::string_view, 2>& texts, uint8_t* value) {
    SelectField field;
    field.row = row;
    field.column = kValueColumn;
    field.width = 10;
    field.minValue = 0;
    field.maxValue = 1;
    field.optionTexts = texts;
    field.edges = kDialogEdges;
    field.exitKeys = kDialogKeys;
    field.normalAttr = Colour(ColourField);
    field.editAttr = Colour(ColourFieldEdit);
    KeyCode key = 0;
    bool changed = false;
    SelectValue(ctx_.tui, field, value, &key, &changed);
    return key;
  }

  KeyCode EditField() {
    KeyCode key = 0;
    switch (choices_.currentField) {
      case FieldReportKind: return Choose(kKindRow, kKindTexts, &choices_.reportKind);
      case FieldOutputKind: return Choose(kOutputRow, kOutputTexts, &choices_.outputKind);
      case FieldFileName: {
        bool changed = false;
        EditLine(ctx_.tui.keyboard, ctx_.editor, kFileRow, kValueColumn, &choices_.reportFileName,
                 kMaxReportFileName, false, FileNameCharSet(), kDialogEdges, kDialogKeys, &key, &changed,
                 Colour(ColourField), Colour(ColourFieldEdit));
        return key;
      }
      default: {
        MenuLayout bar;
        bar.top = 19;
        bar.left = 2;
        // With one item per column the bar lies flat: a width of 23 and a gap of 4 put the items
        // at columns 2, 29 and 56.
        bar.perColumn = 1;
        bar.itemHeight = 1;
        bar.itemWidth = 23;
        bar.rowGap = 1;
        bar.colGap = 4;
        bar.cursorRow = 0;
        bar.cursorCol = 7;
        bar.hotKeys = "AIS";
        bar.edgeExits = kDialogEdges;
        bar.exitKeys = kDialogKeys;
        bar.highlightAttr = Colour(ColourMenuHighlight);
        RunMenu(ctx_.tui, bar, barItem_, &key);
        // Item 2 with Enter becomes F4, the second dialog key. Left as Enter, it would only move
        // on to the first field.
        if (key == keys::Enter && *barItem_ >= 1 && *barItem_ <= 3) key = kDialogKeys[*barItem_ - 1];
        return key;
      }
    }
  }

  Context& ctx_;
  const Selection& selection_;
  const SearchTerms& terms_;
  int* barItem_;
  ReportChoices choices_;
};

}  // namespace

void ReportDialog(Context& ctx, const Selection& selection, const SearchTerms& terms, int* barItem) {
  Dialog(ctx, selection, terms, barItem).Run();
}

}  // namespace varnelle
