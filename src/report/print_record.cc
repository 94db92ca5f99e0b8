/*
 * Borrows the bottom three rows and the cursor for a question, prints on I, and gives both back
 * whatever the answer or the printer did.
 */
#include "report/print_record.h"

#include "report/boxed_question.h"
#include "report/report_layouts.h"
#include "report/report_output.h"
#include "tui/video.h"

namespace varnelle {

void PrintOneRecord(Context& ctx, const CatalogRecord& record) {
  Keyboard& keyboard = ctx.tui.keyboard;
  BoxedQuestion question(ctx.tui, 23);
  WriteCentred(ctx.tui.screen, 24, 1, kScreenColumns, KeepAttribute,
               "Tapez I pour imprimer la fiche ou <Esc> pour annuler.");
  // BoxedQuestion restores the rows but not the cursor, so its place and shape are kept here
  // before they change.
  const uint16_t cursor = keyboard.GetCursor();
  const uint16_t shape = keyboard.GetCursorShape();
  keyboard.SetCursor(kScreenRows, kScreenColumns);
  keyboard.SetCursorShape(0xFFFF);
  if (question.Answer('I')) {
    ReportOutput out;
    if (out.OpenPrinter(ctx.printer)) {
      uint8_t lineCount = 1;
      WriteRecordFull(out, record, &lineCount);
    }
    // Whatever failed is dropped here, with the job.
    out.Close();
  }
  keyboard.SetCursorShape(shape);
  // The saved word holds the row in its high byte and the column in its low one: 0721h is row 7,
  // column 33.
  keyboard.SetCursor(cursor >> 8, cursor & 0xFF);
}

}  // namespace varnelle
