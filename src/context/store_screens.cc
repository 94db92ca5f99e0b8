/*
 * Puts the store's retry question, progress window and messages on the text screen. The retry
 * prompt draws its own box, waits for a key and restores what it covered; the rest is passed to
 * the shared progress and message boxes. An opened notice stays up until CloseNotice.
 */
#include "context/store_screens.h"

#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {

bool ScreenRetryPrompt::AskRetry(std::string_view message) {
  Screen& screen = tui_.screen;
  Keyboard& keyboard = tui_.keyboard;
  ScreenImage saved;
  SaveRegion(screen, 11, 1, 4, kScreenColumns, &saved);
  uint16_t cursor = keyboard.GetCursor();
  DrawBox(screen, 11, 1, 4, kScreenColumns, 0x0F, 0x70, FrameSingle);
  WriteCentred(screen, 12, 1, 80, KeepAttribute, message);
  WriteCentred(screen, 13, 1, 80, KeepAttribute,
               "Tapez <Enter> pour recommencer ou <Esc> pour annuler...");
  keyboard.SetCursor(13, 78);
  KeyCode key;
  do {
    // Inside the loop, so a key other than Enter or Esc brings another beep: x then Enter gives
    // two.
    keyboard.Beep();
    key = keyboard.ReadKey();
  } while (key != keys::Enter && key != keys::Esc);
  PutImage(screen, 11, 1, saved);
  // GetCursor packs the row in the high byte and the column in the low one.
  keyboard.SetCursor(cursor >> 8, cursor & 0xFF);
  return key == keys::Enter;
}

void ScreenProgressSink::Open(uint16_t total, std::string_view title, std::string_view text) {
  OpenProgress(tui_, 12, 20, total, title, text);
}

bool ScreenProgressSink::Step(uint16_t done) { return StepProgress(tui_, done); }

void ScreenMessageSink::ShowMessage(std::string_view line1, std::string_view line2) {
  ShowMessageBox(tui_, line1, line2, BoxAcknowledge, tui_.palette.MainColours[ColourMessageBox]);
}

void ScreenMessageSink::OpenNotice(std::string_view line1) {
  ShowMessageBox(tui_, line1, "", BoxPatience, tui_.palette.MainColours[ColourNoticeBox]);
}

void ScreenMessageSink::CloseNotice() { ShowMessageBox(tui_, "", "", BoxClose, 0); }

}  // namespace varnelle
