/*
 * Paints the shell's opening and closing pictures straight onto the text screen; the first waits
 * for a key, the second leaves the cursor ready under its frame.
 */
#include "app/startup_screens.h"

#include "text/cp437.h"
#include "tui/background.h"
#include "tui/library_entries.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {

void TitleScreen(Tui& tui) {
  DrawBackground(tui);
  tui.library.ShowScreen(tui.screen, 10, 0, kTitleScreen);
  tui.keyboard.SetCursor(23, 27);
  tui.keyboard.ReadKey();
  // Blanks rows 10 and 11 between columns 2 and 79, once the key has come.
  FillRect(tui.screen, 10, 2, 2, 78, tui.palette.MainColours[ColourBackground], ' ');
}

void ClosingBanner(Tui& tui) {
  DrawBox(tui.screen, 1, 1, 11, 80, KeepAttribute, tui.palette.MainColours[ColourBackground], FrameSingle);
  WriteCentred(tui.screen, 10, 1, 80, KeepAttribute,
               "Abonnement, téléchargement : c'est sur le 36-15   T R I M E S T R A"_cp437);
  FillRect(tui.screen, 12, 1, 14, 80, 0x07, ' ');
  tui.keyboard.SetCursor(12, 1);
}

}  // namespace varnelle
