// The screen library QUINTAR.TSL: every screen, window layout, menu layout
// and help page of the program, and the attribute tables that colour them.
// The file is outside input: a damaged entry is refused as a failed read.
#ifndef VARNELLE_TUI_SCREEN_LIBRARY_H_
#define VARNELLE_TUI_SCREEN_LIBRARY_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/screen.h"
#include "tui/keyboard.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {

using DiskMissingHandler = std::function<void()>;

// Expands a stored screen with a 16-byte attribute table. False when the
// stored bytes are damaged (size out of range, runs past the data).
bool ExpandScreen(std::span<const uint8_t> stored, const uint8_t (&table)[16], ScreenImage* image);

class ScreenLibrary {
 public:
  explicit ScreenLibrary(DosFiles& dos) : dos_(dos) {}
  ~ScreenLibrary();

  // 0 opened; 1 the file cannot be opened; 2 the header or the resident
  // part cannot be read. Looks in the current directory, then beside the
  // running program.
  uint16_t OpenScreenLibrary(std::string_view fileName, DiskMissingHandler handler);

  // Fills image with screen n; calls the handler after every failed read
  // (and for a damaged entry) until a read succeeds.
  void FetchScreen(ScreenImage* image, uint8_t n);
  // 16 bytes: the entry's selected half, then 0x07.
  void FetchAttributeTable(uint8_t (&table)[16], uint8_t n);
  // Draws screen n; row or col of 0 or less centres in that direction.
  void ShowScreen(Screen& screen, int row, int col, uint8_t n);

  void LoadPalette(Palette* palette);

  bool ColourDisplay = true;
  const std::string& libraryName() const { return libraryName_; }
  char libraryDrive() const { return libraryDrive_; }

 private:
  // Directory entry n, when it lies in the resident part.
  bool DirectoryEntry(int n, uint16_t* dataOffset, uint8_t* tableRef) const;
  // The selected half of table n then 0x07; false (all 0x07) when damaged.
  bool ReadTable(int n, uint8_t (&table)[16]) const;
  // One attempt: false after a failed read or for a damaged entry.
  bool TryFetch(ScreenImage* image, uint8_t n);

  DosFiles& dos_;
  DiskMissingHandler handler_;
  FileHandle file_ = -1;
  std::vector<uint8_t> resident_;  // R bytes, then the B-byte read buffer
  uint16_t residentSize_ = 0;
  uint16_t bufferSize_ = 0;
  std::string libraryName_;
  char libraryDrive_ = 'C';
};

// Start-up: ColourDisplay from the adapter, the video mode set again, then
// the one-letter switches C, M, E and F among args (the parameters after
// the program's name); the console renders monochrome when ColourDisplay
// ends false.
void ReadDisplaySwitches(std::span<const std::string> args, Keyboard& keyboard, VideoState* video,
                         ScreenLibrary* library);

// The disk-missing dialog: Enter puts the screen back and gives kRetry (the
// fetch retries); Esc clears the screen and gives kEndProgram, and the
// caller ends the program through its own shutdown.
enum class LibraryDiskAnswer { kRetry, kEndProgram };
[[nodiscard]] LibraryDiskAnswer AskForLibraryDisk(Keyboard& keyboard, const ScreenLibrary& library);

// One row of text in which each 0x02 switches between the two attributes.
void WriteMarkedText(Screen& screen, int row, int col, uint8_t normalAttr, uint8_t markedAttr,
                     std::string_view text);

}  // namespace varnelle

#endif  // VARNELLE_TUI_SCREEN_LIBRARY_H_
