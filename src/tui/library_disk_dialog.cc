/*
 * Asks in a box over rows 11 to 14 whether to retry a library file that can't be read, and puts
 * the covered screen and the cursor back only when the answer is to retry.
 */
#include "tui/screen_library.h"

namespace varnelle {

LibraryDiskAnswer AskForLibraryDisk(Keyboard& keyboard, const ScreenLibrary& library) {
  Screen& screen = keyboard.screen();
  ScreenImage saved;
  SaveRegion(screen, 11, 1, 4, 80, &saved);
  DrawBox(screen, 11, 1, 4, 80, 0x0F, 0x70, FrameSingle);
  const std::string line1 = "Disk with \"" + library.libraryName() + "\" is missing from drive " +
                            std::string(1, library.libraryDrive()) + ": or that file is corrupt.";
  WriteCentred(screen, 12, 1, 80, KeepAttribute, line1);
  WriteCentred(screen, 13, 1, 80, KeepAttribute,
               "Press Enter to retry file or press ESC to abort program and exit to DOS.");
  const uint16_t cursor = keyboard.GetCursor();
  keyboard.SetCursor(13, 78);
  for (;;) {
    // Inside the loop, so a key other than Enter or Esc brings another beep.
    keyboard.Beep();
    const KeyCode key = keyboard.ReadKey();
    if (key == keys::Esc) {
      FillRect(screen, 1, 1, 25, 80, 0x07, ' ');
      keyboard.SetCursor(1, 1);
      return LibraryDiskAnswer::kEndProgram;
    }
    if (key == keys::Enter) break;
  }
  PutImage(screen, 11, 1, saved);
  // The row is in the high byte: 0x0D4E means row 13, column 78.
  keyboard.SetCursor(cursor >> 8, cursor & 0xFF);
  return LibraryDiskAnswer::kRetry;
}

}  // namespace varnelle
