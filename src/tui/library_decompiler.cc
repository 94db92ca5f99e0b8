// DecompileLibrary of screen_source.h: a library read back into sources that
// compile again. The library is outside input: what it holds that no source
// could say is refused, and what only its notes say wrong is left out.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include "text/little_endian.h"
#include "text/strings.h"
#include "tui/library_notes.h"
#include "tui/screen_source.h"
#include "tui/stored_screen.h"

namespace varnelle {
namespace {

struct DirectoryEntry {
  size_t offset = 0;
  uint8_t ref = 0;  // a table's length, or a screen's table
};

// What the library's header and directory say.
struct LibraryLayout {
  size_t size = 0;  // up to the notes
  size_t residentSize = 0;
  std::map<int, DirectoryEntry> directory;
};

bool Fail(std::string* error, const std::string& message) {
  *error = message;
  return false;
}

// Safe as a plain file name inside the output folder, and one that the
// compiler takes for entry n. The name begins with the entry's number, so
// no two entries are given the same one.
bool UsableFileName(const std::string& name, int n) {
  if (name.empty() || name[0] == '.' || name.size() > 100 || !name.ends_with(".txt")) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.';
    if (!ok) return false;
  }
  return SmallNumber(std::string_view(name).substr(0, name.find('-'))) == n;
}

// The comment lines of a note that a source can hold where they go.
std::vector<std::string> CommentLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.find('\r') == std::string::npos && (line.empty() || line[0] == '#')) kept.push_back(line);
  }
  return kept;
}

bool ReadLayout(std::span<const uint8_t> library, size_t size, LibraryLayout* layout, std::string* error) {
  if (size < 5) return Fail(error, "not a screen library: shorter than its header");
  layout->size = size;
  layout->residentSize = ReadLe16(library.data());
  if (layout->residentSize > size) return Fail(error, "the resident part passes the end of the file");
  // The directory has no count: it ends where the first entry's data begins.
  size_t directoryEnd = layout->residentSize;
  for (int n = 1; n <= 255 && 4 * static_cast<size_t>(n) + 5 <= directoryEnd; ++n) {
    const size_t at = 4 * n + 1;
    const size_t offset = ReadLe16(library.data() + at);
    const uint8_t ref = library[at + 3];
    if (offset == 0 && ref == 0) continue;
    if (offset < at + 4) return Fail(error, "entry " + std::to_string(n) + " points into the directory");
    layout->directory[n] = {offset, ref};
    directoryEnd = std::min(directoryEnd, offset);
  }
  return true;
}

bool ReadsAsScreen(std::span<const uint8_t> library, const LibraryLayout& layout, int n, ScreenImage* image) {
  const size_t offset = layout.directory.at(n).offset;
  return offset < layout.size && DecodeStoredScreen(library.subspan(offset, layout.size - offset), image) > 0;
}

// Whether entry n is an attribute table. Without notes: what does not read
// as a screen, or what a screen names as its table, is a table.
bool IsTable(std::span<const uint8_t> library, const LibraryLayout& layout, const std::map<int, EntryNotes>& notes,
             int n) {
  auto it = notes.find(n);
  if (it != notes.end()) return it->second.isTable;
  ScreenImage image;
  if (!ReadsAsScreen(library, layout, n, &image)) return true;
  for (const auto& [m, d] : layout.directory) {
    if (m != n && d.ref == n && !notes.count(m) && ReadsAsScreen(library, layout, m, &image)) return true;
  }
  return false;
}

bool ReadTable(std::span<const uint8_t> library, const LibraryLayout& layout, int n, SourceEntry* e,
               std::string* error) {
  const auto [offset, ref] = layout.directory.at(n);
  if (ref < 1 || ref > 16 || offset + 2u * ref > layout.residentSize) {
    return Fail(error, "attribute table " + std::to_string(n) + " is damaged");
  }
  e->isTable = true;
  e->colour.assign(library.begin() + offset, library.begin() + offset + ref);
  e->mono.assign(library.begin() + offset + ref, library.begin() + offset + 2 * ref);
  e->tableComments.emplace_back("# index colour mono  use");
  return true;
}

bool ReadScreen(std::span<const uint8_t> library, const LibraryLayout& layout, int n, SourceEntry* e,
                std::string* error) {
  ScreenImage image;
  if (!ReadsAsScreen(library, layout, n, &image)) return Fail(error, "screen " + std::to_string(n) + " is damaged");
  const DirectoryEntry& d = layout.directory.at(n);
  e->table = d.ref;
  e->resident = d.offset < layout.residentSize;
  e->width = image.width;
  e->height = image.height;
  for (int i = 0; i < e->width * e->height; ++i) {
    e->characters.push_back(image.cells[2 * i]);
    e->indexes.push_back(image.cells[2 * i + 1]);
  }
  return true;
}

// The file name and comments that the notes keep for an entry.
void ApplyNotes(const std::map<int, EntryNotes>& notes, SourceEntry* e) {
  char name[32];
  std::snprintf(name, sizeof name, e->isTable ? "%02d-table.txt" : "%02d-screen.txt", e->number);
  e->fileName = name;
  auto note = notes.find(e->number);
  if (note == notes.end()) return;
  if (UsableFileName(note->second.fileName, e->number)) e->fileName = note->second.fileName;
  e->comments = CommentLines(note->second.comments);
  if (e->isTable) {
    e->tableComments = CommentLines(note->second.tableComments);
    e->uses = note->second.uses;
  }
}

}  // namespace

bool DecompileLibrary(std::span<const uint8_t> library, std::vector<ScreenSource>* sources, std::string* error) {
  std::map<int, EntryNotes> notes;
  LibraryLayout layout;
  if (!ReadLayout(library, ReadLibraryNotes(library, &notes), &layout, error)) return false;
  std::vector<ScreenSource> found;
  for (const auto& [n, d] : layout.directory) {
    SourceEntry e;
    e.number = n;
    const bool read = IsTable(library, layout, notes, n) ? ReadTable(library, layout, n, &e, error)
                                                         : ReadScreen(library, layout, n, &e, error);
    if (!read) return false;
    ApplyNotes(notes, &e);
    found.push_back(ScreenSource{e.fileName, FormatScreenSource(e)});
  }
  std::sort(found.begin(), found.end(),
            [](const ScreenSource& a, const ScreenSource& b) { return a.fileName < b.fileName; });
  // What the sources would not compile back into is damage no source can
  // show (a screen naming no table, an index past its table's end...).
  std::vector<uint8_t> rebuilt;
  std::string problem;
  if (!CompileSources(found, &rebuilt, &problem)) return Fail(error, "the library is damaged: " + problem);
  *sources = std::move(found);
  return true;
}

}  // namespace varnelle
