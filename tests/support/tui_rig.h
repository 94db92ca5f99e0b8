// What the tests of the interaction pieces run on: a console that keeps the
// screen shown at every key read, a small screen library assembled in
// memory, and the Tui wired over them.
#ifndef VARNELLE_TESTS_SUPPORT_TUI_RIG_H_
#define VARNELLE_TESTS_SUPPORT_TUI_RIG_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/memory_dos_files.h"
#include "support/script_console.h"
#include "text/cp437.h"
#include "text/little_endian.h"
#include "tui/keyboard.h"
#include "tui/palette.h"
#include "tui/screen_library.h"
#include "tui/screen_source.h"
#include "tui/tui.h"

namespace varnelle {

// Keeps a copy of the screen each time the program waits for a key, so a
// test can see what the user saw at every step.
class FilmingConsole : public ScriptConsole {
 public:
  using ScriptConsole::ScriptConsole;
  KeyCode ReadKey(const Screen& screen) override {
    auto action = beforeKey.find(frames.size());
    frames.push_back(screen);
    if (action != beforeKey.end()) action->second();
    return ScriptConsole::ReadKey(screen);
  }
  // Every screen shown, with the notices that wait for no key.
  void Present(const Screen& screen) override {
    presented.push_back(screen);
    ScriptConsole::Present(screen);
  }
  std::vector<Screen> frames;
  std::vector<Screen> presented;
  // Run when the key of that number (from 0) is asked for, before it is
  // given: a change of the world between two keys.
  std::map<size_t, std::function<void()>> beforeKey;
};

// Row r (1-based) of a screen as UTF-8, from column `from` for `count` cells.
inline std::string RowText(const Screen& screen, int r, int from = 1, int count = 80) {
  std::string out;
  for (int c = from; c < from + count && c <= kScreenColumns; ++c) {
    AppendUtf8(kCp437ToUnicode[screen.Char(r, c)], &out);
  }
  return out;
}

// Assembles a screen library with every entry resident.
class LibraryBuilder {
 public:
  LibraryBuilder& Table(uint8_t entry, std::vector<uint8_t> colour, std::vector<uint8_t> mono) {
    std::string data(colour.begin(), colour.end());
    data.append(mono.begin(), mono.end());
    entries_[entry] = {data, static_cast<uint8_t>(colour.size())};
    return *this;
  }
  // A screen of equal-length code-page-437 rows, every cell coloured by
  // index `index` of table `table`.
  LibraryBuilder& Screen(uint8_t entry, uint8_t table, const std::vector<std::string>& rows,
                         uint8_t index = 0) {
    std::string data;
    uint8_t w = static_cast<uint8_t>(rows.at(0).size());
    uint8_t h = static_cast<uint8_t>(rows.size());
    data.push_back(static_cast<char>(w));
    data.push_back(static_cast<char>(h));
    for (int cells = w * h; cells > 0; cells -= 4095) {
      int run = cells > 4095 ? 4095 : cells;
      data.push_back(static_cast<char>(run & 0xFF));
      data.push_back(static_cast<char>(((run >> 8) << 4) | index));
    }
    for (const std::string& row : rows) {
      for (char c : row) {
        if (c == 0) data.append({'\0', '\1', '\0'});
        else data.push_back(c);
      }
    }
    entries_[entry] = {data, table};
    return *this;
  }
  // The colours the tests expect: table 1 as the program's main colours,
  // table 4 as the help colours, tables 2, 3 and 5 plain.
  LibraryBuilder& StandardTables() {
    Table(1, {0x1F, 0x30, 0x17, 0x1E, 0x1B, 0x1F, 0x70, 0x30, 0x1F, 0x11, 0x1A, 0x4F, 0x2F, 0x1E},
          {0x07, 0x70, 0x07, 0x0F, 0x07, 0x0F, 0x70, 0x70, 0x07, 0x00, 0x0F, 0x70, 0x0F, 0x0F});
    Table(2, {0x17, 0x30, 0x1E, 0x70}, {0x07, 0x70, 0x0F, 0x70});
    Table(3, {0x17, 0x30, 0x1E, 0x70}, {0x07, 0x70, 0x0F, 0x70});
    Table(4, {0x17, 0x1B, 0x1E, 0x13}, {0x07, 0x07, 0x0F, 0x07});
    Table(5, {0x17, 0x30, 0x1E, 0x70, 0x1F, 0x4F, 0x2F}, {0x07, 0x70, 0x0F, 0x70, 0x0F, 0x70, 0x0F});
    return *this;
  }
  // The help viewer's frame: 21 of '-', 22 of '=' and 23 of '_'.
  LibraryBuilder& HelpFrames() {
    Screen(21, 4, std::vector<std::string>(23, std::string(80, '-')), 1);
    Screen(22, 1, std::vector<std::string>(2, std::string(80, '=')), 0);
    return Screen(23, 1, std::vector<std::string>(2, std::string(80, '_')), 0);
  }
  std::string Build() const {
    int last = entries_.empty() ? 0 : entries_.rbegin()->first;
    std::string file(5 + 4 * last, '\0');
    for (const auto& [n, entry] : entries_) {
      size_t at = 5 + 4 * (n - 1);
      WriteLe16(file.data() + at, static_cast<uint16_t>(file.size()));
      file[at + 3] = static_cast<char>(entry.tableRef);
      file += entry.data;
    }
    WriteLe16(file.data(), static_cast<uint16_t>(file.size()));  // all of it resident
    return file;
  }

 private:
  struct Entry {
    std::string data;
    uint8_t tableRef;
  };
  std::map<int, Entry> entries_;
};

// A screen of `height` rows of `width` copies of ch.
inline std::vector<std::string> Filled(int width, int height, char ch) {
  return std::vector<std::string>(height, std::string(width, ch));
}

// The program's own library, compiled from the screen sources.
inline std::string ProgramLibrary() {
  std::vector<ScreenSource> sources;
  const std::filesystem::path dir = std::filesystem::path(VARNELLE_SOURCE_DIR) / "screens";
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    if (file.path().extension() != ".txt") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({file.path().filename().string(), text.str()});
  }
  std::vector<uint8_t> library;
  std::string error;
  if (!CompileSources(sources, &library, &error)) {
    ADD_FAILURE() << error;
    return {};
  }
  return std::string(library.begin(), library.end());
}

struct TuiRig {
  explicit TuiRig(bool colours = true) : console(colours) {}

  // Opens the library and loads the palette from it.
  void Load(const std::string& library) {
    dos.SetFile("C:\\QUINTAR.TSL", library);
    ASSERT_EQ(0, screenLibrary.OpenScreenLibrary(
                     "C:\\QUINTAR.TSL", [] { throw std::runtime_error("library screen unreadable"); }));
    screenLibrary.LoadPalette(&palette);
  }
  // Fills the screen with varied characters and attributes, so that a
  // restore that misses a cell shows.
  void Scribble() {
    for (size_t i = 0; i < screen.memory.size(); i += 2) {
      screen.memory[i] = static_cast<uint8_t>('!' + (i / 2) % 90);
      screen.memory[i + 1] = static_cast<uint8_t>(1 + (i / 2) % 0x50);
    }
    keyboard.SetCursor(7, 33);
  }

  FilmingConsole console;
  Screen screen;
  Keyboard keyboard{screen, console};
  MemoryDosFiles dos;
  ScreenLibrary screenLibrary{dos};
  Palette palette;
  Tui tui{screen, keyboard, screenLibrary, palette};
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_TUI_RIG_H_
