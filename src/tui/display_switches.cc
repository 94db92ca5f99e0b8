/*
 * Settles colour or monochrome from the video segment, then lets one-letter arguments override it
 * in order, so the later of C and M wins. The console is told once, after the last argument.
 */
#include "text/strings.h"
#include "tui/screen_library.h"

namespace varnelle {

void ReadDisplaySwitches(std::span<const std::string> args, Keyboard& keyboard, VideoState* video,
                         ScreenLibrary* library) {
  library->ColourDisplay = video->segment == 0xB800;
  keyboard.ResetVideoMode();
  for (const std::string& arg : args) {
    if (arg.size() != 1) continue;  // "/M", "CM" and the like are not switches
    switch (UpCase(static_cast<uint8_t>(arg[0]))) {
      case 'C':
        library->ColourDisplay = true;
        video->RetraceWait = true;
        break;
      case 'M':
        library->ColourDisplay = false;
        break;
      case 'E':
      case 'F':
        // C then E ends with the wait off; E then C ends with it on.
        video->RetraceWait = false;
        break;
      default:
        break;
    }
  }
  keyboard.console().SetMonochrome(!library->ColourDisplay);
}

}  // namespace varnelle
