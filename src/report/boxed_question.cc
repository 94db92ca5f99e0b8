/*
 * Copies three full-width rows, draws a box over them and holds the copy until Answer has read a
 * deciding key and pasted it back.
 */
#include "report/boxed_question.h"

#include "platform/key_codes.h"
#include "text/strings.h"
#include "tui/palette.h"

namespace varnelle {

BoxedQuestion::BoxedQuestion(Tui& tui, int top) : tui_(tui), top_(top) {
  SaveRegion(tui.screen, top, 1, 3, kScreenColumns, &saved_);
  uint8_t attr = tui.palette.MainColours[ColourMessageBox];
  DrawBox(tui.screen, top, 1, 3, kScreenColumns, attr, attr, FrameSingle);
}

bool BoxedQuestion::Answer(char letter) {
  const uint8_t wanted = UpCase(static_cast<uint8_t>(letter));
  bool yes = false;
  for (;;) {
    KeyCode key = tui_.keyboard.ReadKey();
    if (key == keys::Esc) break;
    // Down is 5000h: its low byte is 0, so it matches no letter.
    if (UpCase(static_cast<uint8_t>(key & 0xFF)) == wanted) {
      yes = true;
      break;
    }
  }
  PutImage(tui_.screen, top_, 1, saved_);
  return yes;
}

}  // namespace varnelle
