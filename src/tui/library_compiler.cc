// BuildLibrary, CompileSources and DecompileLibrary of screen_source.h.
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

void PutWord(std::vector<uint8_t>* out, size_t at, size_t value) {
  WriteLe16(out->data() + at, static_cast<uint16_t>(value));
}

uint16_t Word(std::span<const uint8_t> b, size_t at) {
  return ReadLe16(b.data() + at);
}

// Safe as a plain file name inside the output folder.
bool PlainFileName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.size() > 100 || !name.ends_with(".txt")) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool BuildLibrary(const std::vector<SourceEntry>& entries, std::vector<uint8_t>* library, std::string* error) {
  std::map<int, const SourceEntry*> byNumber;
  for (const SourceEntry& e : entries) {
    auto [it, fresh] = byNumber.emplace(e.number, &e);
    if (!fresh) {
      *error = At(e, e.entryLine, "entry " + std::to_string(e.number) + " is also defined in " + it->second->fileName);
      return false;
    }
  }
  for (const SourceEntry& e : entries) {
    if (e.isTable) continue;
    auto t = byNumber.find(e.table);
    if (t == byNumber.end() || !t->second->isTable) {
      *error = At(e, e.tableLine, "entry " + std::to_string(e.table) + " is not an attribute table");
      return false;
    }
    const size_t length = t->second->colour.size();
    for (size_t i = 0; i < e.indexes.size(); ++i) {
      if (e.indexes[i] >= length) {
        *error = At(e, e.attributesLine + static_cast<int>(i / e.width),
                    "index " + std::string(1, "0123456789ABCDEF"[e.indexes[i] & 15]) + " in column " +
                        std::to_string(i % e.width + 1) + " is not below the length " + std::to_string(length) +
                        " of table " + std::to_string(e.table));
        return false;
      }
    }
  }

  std::vector<uint8_t> out(byNumber.empty() ? 5 : 5 + 4 * byNumber.rbegin()->first, 0);
  auto place = [&](const SourceEntry& e, const std::vector<uint8_t>& data, uint8_t tableRef) {
    if (out.size() >= kOffsetLimit) {
      *error = At(e, e.entryLine, "the library would pass 64 KB: entry " + std::to_string(e.number) +
                                      " would begin at offset " + std::to_string(out.size()));
      return false;
    }
    PutWord(&out, 4 * e.number + 1, out.size());
    out[4 * e.number + 4] = tableRef;
    out.insert(out.end(), data.begin(), data.end());
    return true;
  };
  auto stored = [](const SourceEntry& e) {
    std::vector<uint8_t> data;
    EncodeStoredScreen(e.width, e.height, e.characters, e.indexes, &data);
    return data;
  };

  // Tables first, then the resident screens: together they form the part
  // of the file that stays in memory.
  for (const auto& [n, e] : byNumber) {
    if (!e->isTable) continue;
    std::vector<uint8_t> data = e->colour;
    data.insert(data.end(), e->mono.begin(), e->mono.end());
    if (!place(*e, data, static_cast<uint8_t>(e->colour.size()))) return false;
  }
  for (const auto& [n, e] : byNumber) {
    if (!e->isTable && e->resident && !place(*e, stored(*e), static_cast<uint8_t>(e->table))) return false;
  }
  const size_t residentSize = out.size();
  if (residentSize >= kOffsetLimit) {
    *error = At(*byNumber.rbegin()->second, 1, "the resident part would pass 64 KB");
    return false;
  }
  size_t bufferSize = 0;
  for (const auto& [n, e] : byNumber) {
    if (e->isTable || e->resident) continue;
    std::vector<uint8_t> data = stored(*e);
    bufferSize = std::max(bufferSize, data.size());
    if (!place(*e, data, static_cast<uint8_t>(e->table))) return false;
  }
  PutWord(&out, 0, residentSize);
  PutWord(&out, 2, bufferSize);

  std::map<int, EntryNotes> notes;
  for (const auto& [n, e] : byNumber) {
    notes[n] = EntryNotes{e->isTable, e->fileName, e->comments, e->tableComments, e->uses};
  }
  AppendLibraryNotes(notes, &out);
  *library = std::move(out);
  return true;
}

bool CompileSources(const std::vector<ScreenSource>& sources, std::vector<uint8_t>* library, std::string* error) {
  std::vector<SourceEntry> entries(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!ParseScreenSource(sources[i], &entries[i], error)) return false;
  }
  return BuildLibrary(entries, library, error);
}

bool DecompileLibrary(std::span<const uint8_t> library, std::vector<ScreenSource>* sources, std::string* error) {
  std::map<int, EntryNotes> notes;
  const size_t size = ReadLibraryNotes(library, &notes);
  auto fail = [&](const std::string& message) {
    *error = message;
    return false;
  };
  if (size < 5) return fail("not a screen library: shorter than its header");
  const size_t residentSize = Word(library, 0);
  if (residentSize > size) return fail("the resident part passes the end of the file");

  // The directory has no count: it ends where the first entry's data begins.
  std::map<int, std::pair<size_t, uint8_t>> directory;
  size_t directoryEnd = residentSize;
  for (int n = 1; n <= 255 && 4 * static_cast<size_t>(n) + 5 <= directoryEnd; ++n) {
    const size_t at = 4 * n + 1;
    const size_t offset = Word(library, at);
    const uint8_t ref = library[at + 3];
    if (offset == 0 && ref == 0) continue;
    if (offset < at + 4) return fail("entry " + std::to_string(n) + " points into the directory");
    directory[n] = {offset, ref};
    directoryEnd = std::min(directoryEnd, offset);
  }

  // Without notes: what does not read as a screen, or what a screen names
  // as its table, is a table.
  auto readsAsScreen = [&](int n) {
    ScreenImage image;
    const size_t offset = directory[n].first;
    return offset < size && DecodeStoredScreen(library.subspan(offset, size - offset), &image) > 0;
  };
  auto isTable = [&](int n) {
    auto it = notes.find(n);
    if (it != notes.end()) return it->second.isTable;
    if (!readsAsScreen(n)) return true;
    for (const auto& [m, d] : directory) {
      if (m != n && d.second == n && !notes.count(m) && readsAsScreen(m)) return true;
    }
    return false;
  };

  sources->clear();
  for (const auto& [n, d] : directory) {
    const auto [offset, ref] = d;
    SourceEntry e;
    e.number = n;
    auto note = notes.find(n);
    char name[32];
    if (isTable(n)) {
      e.isTable = true;
      if (ref < 1 || ref > 16 || offset + 2u * ref > residentSize) {
        return fail("attribute table " + std::to_string(n) + " is damaged");
      }
      e.colour.assign(library.begin() + offset, library.begin() + offset + ref);
      e.mono.assign(library.begin() + offset + ref, library.begin() + offset + 2 * ref);
      e.tableComments = {"# index colour mono  use"};
      std::snprintf(name, sizeof name, "%02d-table.txt", n);
    } else {
      ScreenImage image;
      if (offset >= size || DecodeStoredScreen(library.subspan(offset, size - offset), &image) == 0) {
        return fail("screen " + std::to_string(n) + " is damaged");
      }
      e.table = ref;
      e.resident = offset < residentSize;
      e.width = image.width;
      e.height = image.height;
      for (int i = 0; i < e.width * e.height; ++i) {
        e.characters.push_back(image.cells[2 * i]);
        e.indexes.push_back(image.cells[2 * i + 1]);
      }
      std::snprintf(name, sizeof name, "%02d-screen.txt", n);
    }
    e.fileName = name;
    if (note != notes.end()) {
      if (PlainFileName(note->second.fileName)) e.fileName = note->second.fileName;
      e.comments = note->second.comments;
      if (e.isTable) {
        e.tableComments = note->second.tableComments;
        e.uses = note->second.uses;
      }
    }
    sources->push_back(ScreenSource{e.fileName, FormatScreenSource(e)});
  }
  std::sort(sources->begin(), sources->end(),
            [](const ScreenSource& a, const ScreenSource& b) { return a.fileName < b.fileName; });
  for (size_t i = 1; i < sources->size(); ++i) {
    if ((*sources)[i].fileName == (*sources)[i - 1].fileName) {
      return fail("two entries are named " + (*sources)[i].fileName);
    }
  }
  return true;
}

}  // namespace varnelle
