// The text sources of the screen library (screens/*.txt) and their
// compilation into a library file and back. The format is described in
// screens/README.md.
#ifndef VARNELLE_TUI_SCREEN_SOURCE_H_
#define VARNELLE_TUI_SCREEN_SOURCE_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnelle {

// One source file: its name without directory and its UTF-8 text.
struct ScreenSource {
  std::string fileName;
  std::string text;
};

// One library entry as its source describes it.
struct SourceEntry {
  std::string fileName;
  int number = 0;
  int entryLine = 0;  // source lines, for messages
  std::vector<std::string> comments;  // the lines before the first field

  bool isTable = false;
  // An attribute table.
  std::vector<std::string> tableComments;  // the lines between the fields and the rows
  std::vector<uint8_t> colour;
  std::vector<uint8_t> mono;
  std::vector<std::string> uses;
  // A screen.
  int table = 0;
  int tableLine = 0;
  bool resident = true;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> characters;  // code page 437, width x height
  std::vector<uint8_t> indexes;     // table indexes, width x height
  int attributesLine = 0;           // line of the first attribute row
};

// Parses one source. On failure *error is "file:line: message".
bool ParseScreenSource(const ScreenSource& source, SourceEntry* entry, std::string* error);

// The canonical text of an entry, which ParseScreenSource reads back.
std::string FormatScreenSource(const SourceEntry& entry);

// Lays the entries out as a library: header and directory, the attribute
// tables, the resident screens, then the others, then the notes that keep
// the file names and comments. Checks what one file alone cannot: duplicate
// entry numbers, the tables the screens name, the 64 KB limit.
bool BuildLibrary(const std::vector<SourceEntry>& entries, std::vector<uint8_t>* library,
                  std::string* error);

// ParseScreenSource on every source, then BuildLibrary.
bool CompileSources(const std::vector<ScreenSource>& sources, std::vector<uint8_t>* library,
                    std::string* error);

// The sources of a library, sorted by file name. A library without notes
// gets names such as "09-screen.txt" and no comments.
bool DecompileLibrary(std::span<const uint8_t> library, std::vector<ScreenSource>* sources,
                      std::string* error);

}  // namespace varnelle

#endif  // VARNELLE_TUI_SCREEN_SOURCE_H_
