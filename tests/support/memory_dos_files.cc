/*
 * Keeps files as byte strings in files_ and open handles in handles_, both in memory. Each name
 * passes through Key before it reaches files_, and a handle stores that key with its own position,
 * so two handles on one file share bytes but not place. Write and Truncate change a file through
 * Apply, and CrashImage replays journalled events through the same function, so both follow one
 * rule for gaps and lengths. FindFirst stores a list of names that FindNext then walks, so
 * FindFirst must come first and a second search replaces the first.
 */
#include "support/memory_dos_files.h"

#include <algorithm>
#include <cstring>

namespace varnelle {

// Folds only ASCII letters, whatever the locale: "data/a.txt" becomes "DATA\A.TXT". No drive or
// directory is added, so "A.TXT" and "C:\A.TXT" are two different entries in files_.
std::string MemoryDosFiles::Key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return key;
}

// The pointer stays good while other handles open or close, since map nodes do not move; closing
// this handle ends it.
MemoryDosFiles::Handle* MemoryDosFiles::Find(FileHandle handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

DosStatus MemoryDosFiles::Open(std::string_view name, OpenMode mode, FileHandle* handle) {
  std::string key = Key(name);
  if (!files_.count(key)) return dos::kFileNotFound;
  *handle = nextHandle_++;
  handles_[*handle] = Handle{key, mode, 0};
  return dos::kOk;
}

// Makes the file or empties an existing one. Either way a journalled file records a truncation to
// length 0, so a replay also drops the old bytes.
DosStatus MemoryDosFiles::Create(std::string_view name, FileHandle* handle) {
  std::string key = Key(name);
  File& file = files_[key];
  // StartJournal left the name here because the file did not exist. Erasing it uses the request
  // up; journalBase stays empty and the creation becomes the first event.
  if (journalOnCreate_.erase(key) > 0) file.journalling = true;
  if (file.journalling) {
    file.journal.push_back(Event{Event::kTruncate, 0, {}});
  }
  file.bytes.clear();
  *handle = nextHandle_++;
  handles_[*handle] = Handle{key, OpenMode::kReadWrite, 0};
  return dos::kOk;
}

DosStatus MemoryDosFiles::CreateNew(std::string_view name, FileHandle* handle) {
  // The check must precede Create, which would empty an existing file.
  if (files_.count(Key(name))) return dos::kFileExists;
  return Create(name, handle);
}

DosStatus MemoryDosFiles::Close(FileHandle handle) {
  return handles_.erase(handle) ? dos::kOk : dos::kInvalidHandle;
}

DosStatus MemoryDosFiles::Read(FileHandle handle, void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  Handle* h = Find(handle);
  if (!h) return dos::kInvalidHandle;
  const std::string& bytes = files_[h->name].bytes;
  // The comparison comes first because Seek accepts offsets past the end, where the unsigned
  // subtraction would wrap to a huge count.
  uint32_t available = h->position < bytes.size() ? static_cast<uint32_t>(bytes.size()) - h->position : 0;
  uint32_t n = std::min(count, available);
  if (n > 0) std::memcpy(buffer, bytes.data() + h->position, n);
  // A short read still moves on by what it got: 10 bytes, position 8 and count 5 give n = 2,
  // position 10 and kReadPastEnd.
  h->position += n;
  *done = n;
  return n == count ? dos::kOk : dos::kReadPastEnd;
}

// A commit changes no bytes, so it falls through both branches. Growing a file by truncation fills
// it with zeros, as resize does.
void MemoryDosFiles::Apply(const Event& event, std::string* image) {
  if (event.kind == Event::kTruncate) {
    image->resize(event.offset);
  } else if (event.kind == Event::kWrite) {
    size_t end = static_cast<size_t>(event.offset) + event.data.size();
    // A write past the end fills the gap with zeros: 2 bytes at offset 5 of a 3-byte file make it
    // 7 long, with bytes 3 and 4 zero.
    if (image->size() < end) image->resize(end, '\0');
    std::copy(event.data.begin(), event.data.end(), image->begin() + event.offset);
  }
}

DosStatus MemoryDosFiles::Write(FileHandle handle, const void* data, uint32_t count, uint32_t* done) {
  *done = 0;
  Handle* h = Find(handle);
  if (!h) return dos::kInvalidHandle;
  if (h->mode != OpenMode::kReadWrite) return dos::kAccessDenied;
  File& file = files_[h->name];
  // Room is counted from the position, not from the file's size, so overwriting is limited too.
  // With a limit of 100, position 98 and count 5, 2 bytes are written and kDiskFull is returned.
  const uint32_t room = h->position < sizeLimit_ ? sizeLimit_ - h->position : 0;
  const uint32_t n = std::min(count, room);
  if (n > 0) {
    Event event{Event::kWrite, h->position, std::string(static_cast<const char*>(data), n)};
    // Must run before the push_back below, which moves the data out of the event.
    Apply(event, &file.bytes);
    if (file.journalling) file.journal.push_back(std::move(event));
  }
  h->position += n;
  *done = n;
  return n == count ? dos::kOk : dos::kDiskFull;
}

// Any offset is accepted and the file keeps its size; a later Write or Truncate there is what
// extends it.
DosStatus MemoryDosFiles::Seek(FileHandle handle, uint32_t offset) {
  Handle* h = Find(handle);
  if (!h) return dos::kInvalidHandle;
  h->position = offset;
  return dos::kOk;
}

DosStatus MemoryDosFiles::Tell(FileHandle handle, uint32_t* offset) {
  Handle* h = Find(handle);
  if (!h) return dos::kInvalidHandle;
  *offset = h->position;
  return dos::kOk;
}

DosStatus MemoryDosFiles::FileSize(FileHandle handle, uint32_t* size) {
  Handle* h = Find(handle);
  if (!h) return dos::kInvalidHandle;
  *size = static_cast<uint32_t>(files_[h->name].bytes.size());
  return dos::kOk;
}

// The handle's position becomes the new length, so callers Seek first. A position past the end
// lengthens the file.
DosStatus MemoryDosFiles::Truncate(FileHandle handle) {
  Handle* h = Find(handle);
  if (!h) return dos::kInvalidHandle;
  if (h->mode != OpenMode::kReadWrite) return dos::kAccessDenied;
  File& file = files_[h->name];
  Event event{Event::kTruncate, h->position, {}};
  Apply(event, &file.bytes);
  if (file.journalling) file.journal.push_back(std::move(event));
  return dos::kOk;
}

DosStatus MemoryDosFiles::Commit(FileHandle handle) {
  Handle* h = Find(handle);
  if (!h) return dos::kInvalidHandle;
  File& file = files_[h->name];
  if (file.journalling) file.journal.push_back(Event{Event::kCommit, 0, {}});
  return dos::kOk;
}

// Patterns are "DIR\*.EXT"-like: '*' matches any run, '?' one character,
// within the names of the pattern's directory.
static bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // Tries each length for the run, from nothing to the whole rest: "*.EXT" against "A.EXT"
    // succeeds at i = 1, where ".EXT" is left. Running to name.size() inclusive lets a final '*'
    // match an empty rest.
    for (size_t i = 0; i <= name.size(); ++i) {
      if (Matches(pattern.substr(1), name.substr(i))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && pattern[0] != name[0]) return false;
  return Matches(pattern.substr(1), name.substr(1));
}

DosStatus MemoryDosFiles::FindFirst(std::string_view pattern, FindData* found) {
  std::string key = Key(pattern);
  size_t slash = key.rfind('\\');
  // Keeps the backslash, so "DIR\*.EXT" splits into "DIR\" and "*.EXT", and "DIR2\A.EXT" does not
  // pass as lying in DIR.
  std::string dir = slash == std::string::npos ? "" : key.substr(0, slash + 1);
  std::string mask = key.substr(dir.size());
  findResults_.clear();
  findNext_ = 0;
  for (const auto& [name, file] : files_) {
    if (name.compare(0, dir.size(), dir) != 0) continue;
    std::string base = name.substr(dir.size());
    // A further backslash means the file lies in a deeper directory.
    if (base.find('\\') != std::string::npos) continue;
    if (Matches(mask, base)) findResults_.push_back(name);
  }
  return FindNext(found);
}

DosStatus MemoryDosFiles::FindNext(FindData* found) {
  if (findNext_ >= findResults_.size()) return dos::kNoMoreFiles;
  const std::string& name = findResults_[findNext_++];
  // For a name without a backslash rfind gives npos, and adding 1 wraps to 0, which keeps the
  // whole name.
  found->name = name.substr(name.rfind('\\') + 1);
  // The size is looked up now, not at FindFirst, so it shows writes made during the search.
  found->size = static_cast<uint32_t>(files_[name].bytes.size());
  found->directory = false;
  found->cookie = findNext_;
  return dos::kOk;
}

// "DATA/A.TXT" gives "C:\DATA\A.TXT" and "/A.TXT" gives "C:\A.TXT"; a name with a drive is only
// folded.
std::string MemoryDosFiles::ExpandPath(std::string_view name) {
  std::string key = Key(name);
  if (key.size() >= 2 && key[1] == ':') return key;
  if (!key.empty() && key[0] == '\\') return "C:" + key;
  return CurrentDirectory() + key;
}

// Puts the contents in place without a journal event, so replays do not see them unless
// StartJournal takes its base afterwards.
void MemoryDosFiles::SetFile(std::string_view name, std::string bytes) {
  files_[Key(name)].bytes = std::move(bytes);
}

bool MemoryDosFiles::Exists(std::string_view name) const { return files_.count(Key(name)) > 0; }

std::string MemoryDosFiles::FileBytes(std::string_view name) const {
  auto it = files_.find(Key(name));
  return it == files_.end() ? std::string() : it->second.bytes;
}

void MemoryDosFiles::Remove(std::string_view name) { files_.erase(Key(name)); }

DosStatus MemoryDosFiles::Delete(std::string_view name) {
  if (!files_.erase(Key(name))) return dos::kFileNotFound;
  return dos::kOk;
}

void MemoryDosFiles::StartJournal(std::string_view name) {
  const std::string key = Key(name);
  if (!files_.count(key)) {
    journalOnCreate_.insert(key);
    return;
  }
  File& file = files_[key];
  file.journalling = true;
  // The base and the empty journal belong together: replaying all events over the base gives the
  // changes made since. Calling again starts afresh from the present bytes.
  file.journalBase = file.bytes;
  file.journal.clear();
}

const std::vector<MemoryDosFiles::Event>& MemoryDosFiles::Journal(std::string_view name) const {
  // Static, so the reference returned for an unknown name stays valid.
  static const std::vector<Event> kNone;
  auto it = files_.find(Key(name));
  return it == files_.end() ? kNone : it->second.journal;
}

size_t MemoryDosFiles::UnsyncedBefore(std::string_view name, size_t k) const {
  const std::vector<Event>& journal = Journal(name);
  size_t unsynced = 0;
  for (size_t i = 0; i < k && i < journal.size(); ++i) {
    // For write, write, commit, write the count is 2 at k = 2, 0 at k = 3 and 1 at k = 4. It tells
    // a test how many keep bits CrashImage can use.
    unsynced = journal[i].kind == Event::kCommit ? 0 : unsynced + 1;
  }
  return unsynced;
}

std::string MemoryDosFiles::CrashImage(std::string_view name, size_t k,
                                       const std::vector<bool>& keep) const {
  auto it = files_.find(Key(name));
  if (it == files_.end()) return {};
  const File& file = it->second;
  k = std::min(k, file.journal.size());
  size_t lastCommit = 0;  // events before this index are on the disk
  for (size_t i = 0; i < k; ++i) {
    if (file.journal[i].kind == Event::kCommit) lastCommit = i + 1;
  }
  std::string image = file.journalBase;
  for (size_t i = 0; i < lastCommit; ++i) Apply(file.journal[i], &image);
  // No commit lies between lastCommit and k, so j counts just the unsynced changes. With write A,
  // commit, write B, write C, k = 4 and keep {false, true}, the image has A and C. Bits missing
  // from a short keep count as false.
  for (size_t i = lastCommit, j = 0; i < k; ++i, ++j) {
    if (j < keep.size() && keep[j]) Apply(file.journal[i], &image);
  }
  return image;
}

}  // namespace varnelle
