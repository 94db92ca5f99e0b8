// DosFiles over the host file system. Drive C: is the host root; DOS names
// resolve component by component, case-insensitively, against the host
// directories (an exact match wins). "PRN" opened for writing is a print job.
#ifndef VARNELLE_PLATFORM_HOST_DOS_FILES_H_
#define VARNELLE_PLATFORM_HOST_DOS_FILES_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/printer.h"

namespace varnelle {

// What the program was doing when the host reported an error: the same
// errno means a write-protected disk on a write and a denied access on a read.
enum class HostOperation { kOpenForReading, kOpenForWriting, kRead, kWrite, kOther };

// The DOS status for a host errno.
DosStatus DosStatusFromErrno(int error, HostOperation operation);

// Blocks of a file system in bytes, the largest int64_t when they are more.
int64_t DiskBytes(uint64_t blocks, uint64_t block_size);

// The DOS form of an absolute host path: "/home/ana" is "C:\HOME\ANA".
// Characters that code page 437 lacks become "_".
std::string HostToDosPath(std::string_view host_path);

struct HostDosFilesOptions {
  // The host directory that stands for the DOS current directory; empty for
  // the process's working directory.
  std::string working_directory;
  // Where "PRN" prints; null for the host spooler found on PATH.
  std::unique_ptr<PrinterFactory> printer;
  // Bytes read ahead on each file; 0 reads exactly what is asked.
  size_t read_ahead = 4096;
};

class HostDosFiles final : public DosFiles {
 public:
  explicit HostDosFiles(HostDosFilesOptions options = {});
  ~HostDosFiles() override;
  HostDosFiles(const HostDosFiles&) = delete;
  HostDosFiles& operator=(const HostDosFiles&) = delete;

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
  std::string CurrentDirectory() override;
  int64_t DiskSize(std::string_view path) override;
  int64_t DiskFree(std::string_view path) override;
  uint16_t DosVersion() override;
  std::string ProgramPath() override;

  // The host path that a DOS name stands for (for an existing file or
  // directory, or where a new file would be created); empty on another drive.
  std::string HostPath(std::string_view name);
  // Makes a host directory the DOS current directory, found from its host
  // path as the working directory is; false, and nothing changed, when it is
  // not an existing directory.
  bool ChangeCurrentDirectory(const std::string& hostDirectory);

 private:
  struct OpenFile {
    int fd = -1;
    bool writable = false;
    dev_t device = 0;
    ino_t inode = 0;
    uint64_t position = 0;
    std::unique_ptr<PrinterJob> printer;
    // Read-ahead: bytes [ahead_start, ahead_start + ahead.size()) of the
    // file, valid until the next write or truncation of the same file.
    std::vector<char> ahead;
    uint64_t ahead_start = 0;
    bool ahead_valid = false;
    bool ahead_reaches_end = false;
  };
  struct Search {
    std::vector<FindData> entries;
    size_t next = 0;
  };
  // Where the components of a full DOS name lead on the host.
  struct Walk {
    std::string reached = "/";  // host path of the deepest component found
    std::string missing;        // host name of the component not found
    DosStatus failure = dos::kOk;
  };

  void UseAsCurrent(const std::string& hostDirectory);
  Walk WalkPath(std::string_view name, HostOperation operation);
  // A path inside the current directory is walked from its host path, not
  // looked up again from the root (a scan of every crowded directory on the
  // way): how many of parts that skips, with *reached set to where it starts.
  size_t StartFromCurrent(const std::vector<std::string_view>& parts, std::string* reached) const;
  OpenFile* Find(FileHandle handle);
  DosStatus OpenHost(const std::string& path, int flags, HostOperation operation, FileHandle* handle);
  DosStatus OpenPrinter(FileHandle* handle);
  DosStatus Install(std::unique_ptr<OpenFile> file, FileHandle* handle);
  DosStatus ReadThrough(OpenFile& file, char* out, uint64_t count, uint64_t* done);
  void ForgetReadAhead(const OpenFile& changed);
  DosStatus NextEntry(Search& search, uint64_t cookie, FindData* found);
  bool DiskFigures(std::string_view path, int64_t* size, int64_t* free);

  std::string current_directory_;
  std::string current_host_;                 // the host path it stands for
  std::vector<std::string> current_parts_;  // its DOS components
  std::unique_ptr<PrinterFactory> printer_;
  size_t read_ahead_;
  std::vector<std::unique_ptr<OpenFile>> files_;  // index + kFirstHandle
  std::map<uint64_t, Search> searches_;
  uint64_t next_cookie_ = 1;
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_HOST_DOS_FILES_H_
