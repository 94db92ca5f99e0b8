// The notes area at the end of a compiled screen library: what the sources
// hold that the program has no use for (file names, comments, the use
// column of the tables), so that the sources can be written back. The
// program never reads it; it lies after every entry's data.
//
// Layout: text lines, then the 32-bit little-endian length of that text,
// then the four bytes "NOTE".
#ifndef VARNELLE_TUI_LIBRARY_NOTES_H_
#define VARNELLE_TUI_LIBRARY_NOTES_H_

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace varnelle {

struct EntryNotes {
  bool isTable = false;
  std::string fileName;
  std::vector<std::string> comments;
  std::vector<std::string> tableComments;
  std::vector<std::string> uses;
};

// Appends the notes of the given entries, keyed by entry number.
void AppendLibraryNotes(const std::map<int, EntryNotes>& notes, std::vector<uint8_t>* library);

// The notes found at the end of a library (none when it has no notes area).
// Returns the offset at which the notes area begins (the library's size
// when it has none).
size_t ReadLibraryNotes(std::span<const uint8_t> library, std::map<int, EntryNotes>* notes);

}  // namespace varnelle

#endif  // VARNELLE_TUI_LIBRARY_NOTES_H_
