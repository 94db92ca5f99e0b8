/*
 * Decides whether a record may be accepted: title first, then keywords, then a yes/no question
 * over the bottom rows. The first failed check returns at once with the field to correct, while a
 * "no" leaves *currentField as it was.
 */
#include "entry/validate_record.h"

#include "catalog/keyword_index.h"
#include "entry/record_display.h"
#include "text/cp437.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kTitleField = 1;
constexpr int kKeywordsField = 6;
// The question's box over the command bar and the prompt line.
constexpr int kBoxTop = 23;
constexpr int kBoxHeight = 3;
constexpr int kQuestionRow = 24;

}  // namespace

bool ValidateRecord(Context& ctx, CatalogRecord& record, int* currentField) {
  Tui& tui = ctx.tui;
  const uint8_t boxAttr = tui.palette.MainColours[ColourMessageBox];
  if (record.title.empty()) {
    ShowMessageBox(tui, "Vous devez saisir un titre.", "", BoxAcknowledge, boxAttr);
    *currentField = kTitleField;
    return false;
  }
  // Works on the record itself, so the list stays rewritten even when the user then answers no.
  switch (NormaliseKeywordList(&record.keywords)) {
    case 0:
      break;
    case KeywordListTooLong:
      ShowMessageBox(tui, "Vous avez saisi trop de mots-clés."_cp437, "Veuillez en enlever au moins un.",
                     BoxAcknowledge, boxAttr);
      *currentField = kKeywordsField;
      return false;
    default:
      ShowMessageBox(tui, "Un des mots-clés comporte plus de 20 caractères."_cp437,
                     "Veuillez l'abréger ou le retirer de votre liste."_cp437, BoxAcknowledge, boxAttr);
      *currentField = kKeywordsField;
      return false;
  }
  // Drawn again so that the user confirms the keywords in their rewritten form.
  ShowRecord(tui, record);
  ScreenImage saved;
  // Must come before DrawBox, which overwrites these three rows.
  SaveRegion(tui.screen, kBoxTop, 1, kBoxHeight, kScreenColumns, &saved);
  DrawBox(tui.screen, kBoxTop, 1, kBoxHeight, kScreenColumns, boxAttr, boxAttr, FrameDouble);
  const bool answer = AskYesNoAt(tui, kQuestionRow, "CETTE FICHE EST-ELLE CORRECTE ?");
  PutImage(tui.screen, kBoxTop, 1, saved);
  return answer;
}

}  // namespace varnelle
