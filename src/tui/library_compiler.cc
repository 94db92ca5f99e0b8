// BuildLibrary and CompileSources of screen_source.h.
#include <algorithm>
#include <cstdio>
#include <map>

#include "text/little_endian.h"
#include "tui/library_notes.h"
#include "tui/screen_source.h"
#include "tui/stored_screen.h"

namespace varnelle {
namespace {

// Every entry's data must begin within the first 64 KB: offsets are 16-bit.
constexpr size_t kOffsetLimit = 0x10000;

std::string At(const SourceEntry& e, int line, const std::string& message) {
  return e.fileName + ":" + std::to_string(line) + ": " + message;
}

// Overwrites two bytes that must already exist, and keeps just the low 16 bits of value.
void PutWord(std::vector<uint8_t>* out, size_t at, size_t value) {
  WriteLe16(out->data() + at, static_cast<uint16_t>(value));
}

}  // namespace

namespace {

using EntryMap = std::map<int, const SourceEntry*>;

// The map holds pointers into entries, so that vector must stay unchanged while the map is in use.
// On a duplicate number emplace keeps the first entry; the error is placed at the later one and
// names the first one's file.
bool IndexEntries(const std::vector<SourceEntry>& entries, EntryMap* byNumber, std::string* error) {
  for (const SourceEntry& e : entries) {
    auto [it, fresh] = byNumber->emplace(e.number, &e);
    if (!fresh) {
      *error = At(e, e.entryLine, "entry " + std::to_string(e.number) + " is also defined in " + it->second->fileName);
      return false;
    }
  }
  return true;
}

// Every screen names a table, and every index of it is below the table's
// length.
bool CheckTables(const EntryMap& byNumber, std::string* error) {
  for (const auto& [n, e] : byNumber) {
    if (e->isTable) continue;
    // A table number that is missing and one that belongs to another screen fail alike, at the
    // line that names the table.
    auto t = byNumber.find(e->table);
    if (t == byNumber.end() || !t->second->isTable) {
      *error = At(*e, e->tableLine, "entry " + std::to_string(e->table) + " is not an attribute table");
      return false;
    }
    const size_t length = t->second->colour.size();
    for (size_t i = 0; i < e->indexes.size(); ++i) {
      // Indexes run row by row, so i gives the source position: with width 40, i = 85 is two lines
      // below attributesLine, column 6.
      if (e->indexes[i] >= length) {
        *error = At(*e, e->attributesLine + static_cast<int>(i / e->width),
                    "index " + std::string(1, "0123456789ABCDEF"[e->indexes[i] & 15]) + " in column " +
                        std::to_string(i % e->width + 1) + " is not below the length " + std::to_string(length) +
                        " of table " + std::to_string(e->table));
        return false;
      }
    }
  }
  return true;
}

// A table is stored as its colour bytes followed by its mono bytes. The length in its directory
// record tells where the second half begins.
std::vector<uint8_t> StoredForm(const SourceEntry& e) {
  std::vector<uint8_t> data;
  if (e.isTable) {
    data = e.colour;
    data.insert(data.end(), e.mono.begin(), e.mono.end());
  } else {
    EncodeStoredScreen(e.width, e.height, e.characters, e.indexes, &data);
  }
  return data;
}

// The library being laid out: the directory first, then each entry's data.
class LibraryLayout {
 public:
  // The directory is sized by the highest number, not by the count: entries 3 and 7 take 5 + 4 * 7
  // = 33 bytes, and the records of unused numbers stay zero. Without entries just the 5 bytes
  // remain.
  explicit LibraryLayout(const EntryMap& byNumber)
      : out_(byNumber.empty() ? 5 : 5 + 4 * byNumber.rbegin()->first, 0) {}

  bool Place(const SourceEntry& e, const std::vector<uint8_t>& data, std::string* error) {
    // Only the start of an entry is limited, so the last one may run past 64 KB.
    if (out_.size() >= kOffsetLimit) {
      *error = At(e, e.entryLine, "the library would pass 64 KB: entry " + std::to_string(e.number) +
                                      " would begin at offset " + std::to_string(out_.size()));
      return false;
    }
    // Must come before the insert, while the current size is still the entry's offset. Entry 7 has
    // its offset in bytes 29 and 30 and its last byte at 32.
    PutWord(&out_, 4 * e.number + 1, out_.size());
    // One byte with two meanings: a table's length, or the number of a screen's table.
    out_[4 * e.number + 4] = static_cast<uint8_t>(e.isTable ? e.colour.size() : e.table);
    out_.insert(out_.end(), data.begin(), data.end());
    return true;
  }
  size_t size() const { return out_.size(); }
  std::vector<uint8_t>& bytes() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Tables first, then the resident screens: together they form the part of
// the file that stays in memory. Then the other screens.
bool LayOut(const EntryMap& byNumber, LibraryLayout* layout, std::string* error) {
  for (const auto& [n, e] : byNumber) {
    if (!e->isTable) continue;
    if (!layout->Place(*e, StoredForm(*e), error)) return false;
  }
  for (const auto& [n, e] : byNumber) {
    if (e->isTable || !e->resident) continue;
    if (!layout->Place(*e, StoredForm(*e), error)) return false;
  }
  // Taken between the second and third walk, so it covers the directory, the tables and the
  // resident screens.
  const size_t residentSize = layout->size();
  // Place checks where data begins, not where it ends, so the last resident entry could still push
  // this size past its 16-bit header word. An empty library has size 5 and so does not reach
  // rbegin.
  if (residentSize >= kOffsetLimit) {
    *error = At(*byNumber.rbegin()->second, 1, "the resident part would pass 64 KB");
    return false;
  }
  // The largest stored form among the screens that are not resident; stays 0 when there are none.
  size_t bufferSize = 0;
  for (const auto& [n, e] : byNumber) {
    if (e->isTable || e->resident) continue;
    std::vector<uint8_t> data = StoredForm(*e);
    bufferSize = std::max(bufferSize, data.size());
    if (!layout->Place(*e, data, error)) return false;
  }
  // The header is filled last because both sizes are known only after the final walk.
  PutWord(&layout->bytes(), 0, residentSize);
  PutWord(&layout->bytes(), 2, bufferSize);
  return true;
}

}  // namespace

bool BuildLibrary(const std::vector<SourceEntry>& entries, std::vector<uint8_t>* library, std::string* error) {
  EntryMap byNumber;
  // IndexEntries has to run first, as CheckTables looks up tables by number. *library is not
  // touched until the layout has succeeded, so a failure leaves the caller's bytes as they were.
  if (!IndexEntries(entries, &byNumber, error) || !CheckTables(byNumber, error)) return false;
  LibraryLayout layout(byNumber);
  if (!LayOut(byNumber, &layout, error)) return false;
  std::map<int, EntryNotes> notes;
  for (const auto& [n, e] : byNumber) {
    notes[n] = EntryNotes{e->isTable, e->fileName, e->comments, e->tableComments, e->uses};
  }
  // Added after the layout, so the notes shift no offset and count in neither header size.
  AppendLibraryNotes(notes, &layout.bytes());
  *library = std::move(layout.bytes());
  return true;
}

bool CompileSources(const std::vector<ScreenSource>& sources, std::vector<uint8_t>* library, std::string* error) {
  // One slot for each source, filled in place; the first source that does not parse ends the run
  // with its error.
  std::vector<SourceEntry> entries(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!ParseScreenSource(sources[i], &entries[i], error)) return false;
  }
  return BuildLibrary(entries, library, error);
}

}  // namespace varnelle
