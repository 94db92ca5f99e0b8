/*
 * Decides whether a report may start: a file name is checked first, then one boxed question
 * settles it. A refusal and an Esc both give false, but only a refusal moves the dialog to the
 * file name field.
 */
#include "report/confirm_report.h"

#include <string>
#include <string_view>

#include "platform/file_exists.h"
#include "report/boxed_question.h"
#include "text/cp437.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

// Always false, so that a check can show its message and refuse in one return statement.
bool RefuseName(Context& ctx, ReportChoices* choices, std::string_view line1, std::string_view line2) {
  ShowMessageBox(ctx.tui, line1, line2, BoxAcknowledge, ctx.tui.palette.MainColours[ColourMessageBox]);
  choices->currentField = FieldFileName;
  return false;
}

}  // namespace

bool ConfirmReportStart(Context& ctx, ReportChoices* choices) {
  std::string_view question = "Tapez I pour lancer l'impression ou <Esc> pour annuler";
  char letter = 'I';
  if (choices->outputKind == OutputFile) {
    // Spaces alone name no file.
    if (choices->reportFileName.find_first_not_of(' ') == std::string::npos) {
      return RefuseName(ctx, choices, "Vous devez entrer un nom de fichier pour cette opération.       "_cp437,
                        "Veuillez entrer un nom de fichier ou sélectionner l'imprimante."_cp437);
    }
    if (NameTaken(ctx.dos, choices->reportFileName)) {
      return RefuseName(ctx, choices, "Ce fichier existe déjà ! Veuillez entrer un "_cp437,
                        "nouveau nom de fichier pour ce rapport.");
    }
    // The two trailing spaces bring this to 54 characters, the length of the printer question, so
    // both start in the same column.
    question = "Tapez D pour sortir sur disque ou <Esc> pour annuler  ";
    letter = 'D';
  }
  BoxedQuestion box(ctx.tui, 19);
  // For 54 characters: (81 - 54) / 2 + 1 = 14.
  const int column = (81 - static_cast<int>(question.size())) / 2 + 1;
  WriteText(ctx.tui.screen, 20, column, question);
  ctx.tui.keyboard.SetCursor(20, column + static_cast<int>(question.size()) - 1);
  return box.Answer(letter);
}

}  // namespace varnelle
