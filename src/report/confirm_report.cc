#include "report/confirm_report.h"

#include <string_view>

#include "report/boxed_question.h"
#include "text/cp437.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

// Whether a file of that name can be opened for reading.
bool FileCanBeOpened(DosFiles& dos, std::string_view name) {
  FileHandle handle = -1;
  if (dos.Open(name, OpenMode::kRead, &handle) != dos::kOk) return false;
  dos.Close(handle);
  return true;
}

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
    if (choices->reportFileName.empty()) {
      return RefuseName(ctx, choices, "Vous devez entrer un nom de fichier pour cette opération.       "_cp437,
                        "Veuillez entrer un nom de fichier ou sélectionner l'imprimante."_cp437);
    }
    if (FileCanBeOpened(ctx.dos, choices->reportFileName)) {
      return RefuseName(ctx, choices, "Ce fichier existe déjà ! Veuillez entrer un "_cp437,
                        "nouveau nom de fichier pour ce rapport.");
    }
    question = "Tapez D pour sortir sur disque ou <Esc> pour annuler  ";
    letter = 'D';
  }
  BoxedQuestion box(ctx.tui, 19);
  const int column = (81 - static_cast<int>(question.size())) / 2 + 1;
  WriteText(ctx.tui.screen, 20, column, question);
  ctx.tui.keyboard.SetCursor(20, column + static_cast<int>(question.size()) - 1);
  return box.Answer(letter);
}

}  // namespace varnelle
