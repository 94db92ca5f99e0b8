// An in-memory DosFiles for tests. Files live in a map by DOS name and the
// statuses are those the host gives (short read 100, missing file 2, bad
// handle 6).
//
// It also journals every write and truncation since a chosen moment, so a
// test can rebuild the image a power cut would have left at any point: the
// changes before a successful Commit are on the disk, and of the ones after
// it any subset may have reached it.
#ifndef VARNELLE_TESTS_SUPPORT_MEMORY_DOS_FILES_H_
#define VARNELLE_TESTS_SUPPORT_MEMORY_DOS_FILES_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace varnelle {

class MemoryDosFiles : public DosFiles {
 public:
  // One journalled change to a file.
  struct Event {
    enum Kind { kWrite, kTruncate, kCommit } kind;
    uint32_t offset = 0;  // write position, or the new length
    std::string data;     // bytes written
  };

  DosStatus Open(std::string_view name, OpenMode mode, FileHandle* handle) override;
  DosStatus Create(std::string_view name, FileHandle* handle) override;
  DosStatus CreateNew(std::string_view name, FileHandle* handle) override;
  DosStatus Close(FileHandle handle) override;
  DosStatus Delete(std::string_view name) override;
  DosStatus Read(FileHandle handle, void* buffer, uint32_t count, uint32_t* done) override;
  DosStatus Write(FileHandle handle, const void* data, uint32_t count, uint32_t* done) override;
  DosStatus Seek(FileHandle handle, uint32_t offset) override;
  DosStatus Tell(FileHandle handle, uint32_t* offset) override;
  DosStatus FileSize(FileHandle handle, uint32_t* size) override;
  DosStatus Truncate(FileHandle handle) override;
  DosStatus Commit(FileHandle handle) override;
  DosStatus FindFirst(std::string_view pattern, FindData* found) override;
  DosStatus FindNext(FindData* found) override;
  std::string ExpandPath(std::string_view name) override;
  std::string CurrentDirectory() override { return "C:\\"; }
  int64_t DiskSize(std::string_view) override { return diskSize_; }
  int64_t DiskFree(std::string_view) override { return diskFree_; }
  uint16_t DosVersion() override { return 0x0500; }
  std::string ProgramPath() override { return "C:\\VARNELLE"; }

  // Test controls.
  void SetDiskFree(int64_t bytes) { diskFree_ = bytes; }
  void SetDiskSize(int64_t bytes) { diskSize_ = bytes; }
  // No file grows past this size: a write that would is cut short there and
  // gives kDiskFull, as a full disk or a file-size limit does.
  void SetSizeLimit(uint32_t bytes) { sizeLimit_ = bytes; }
  void SetFile(std::string_view name, std::string bytes);
  bool Exists(std::string_view name) const;
  // The file's current contents (empty when it does not exist).
  std::string FileBytes(std::string_view name) const;
  void Remove(std::string_view name);
  int OpenHandles() const { return static_cast<int>(handles_.size()); }

  // Starts journalling a file's changes from its present contents, or from
  // its creation when there is no such file yet.
  void StartJournal(std::string_view name);
  const std::vector<Event>& Journal(std::string_view name) const;
  // How many writes and truncations after the last commit before event k
  // (the ones a power cut after k - 1 events may or may not have kept).
  size_t UnsyncedBefore(std::string_view name, size_t k) const;
  // The image a power cut after the first k events leaves: everything up to
  // the last commit before k, then the unsynced changes whose bit is set in
  // keep (bit j: the j-th unsynced change, in order).
  std::string CrashImage(std::string_view name, size_t k, const std::vector<bool>& keep) const;

 private:
  struct File {
    std::string bytes;
    bool journalling = false;
    std::string journalBase;
    std::vector<Event> journal;
  };
  struct Handle {
    std::string name;
    OpenMode mode;
    uint32_t position = 0;
  };

  static std::string Key(std::string_view name);
  Handle* Find(FileHandle handle);
  static void Apply(const Event& event, std::string* image);

  std::map<std::string, File> files_;
  std::map<FileHandle, Handle> handles_;
  std::set<std::string> journalOnCreate_;  // names journalled once created
  FileHandle nextHandle_ = 5;
  int64_t diskFree_ = 64 * 1024 * 1024;
  int64_t diskSize_ = 256 * 1024 * 1024;
  uint32_t sizeLimit_ = UINT32_MAX;
  std::vector<std::string> findResults_;
  size_t findNext_ = 0;
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_MEMORY_DOS_FILES_H_
