// DOS file services. The program reaches every file through this interface;
// HostDosFiles runs it over the host file system and tests swap in
// fault-injecting or in-memory implementations.
//
// Names are DOS names in code page 437: "C:\DIR\FILE.KAT", upper case, with
// backslashes. Drive C: is the host root; every other drive is not ready.
#ifndef VARNELLE_PLATFORM_DOS_FILES_H_
#define VARNELLE_PLATFORM_DOS_FILES_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace varnelle {

// Input/output status: 0 success, otherwise a DOS error or critical-error
// code. The critical conditions are 150 plus the DOS condition.
using DosStatus = int;

namespace dos {
inline constexpr DosStatus kOk = 0;
inline constexpr DosStatus kFileNotFound = 2;
inline constexpr DosStatus kPathNotFound = 3;
inline constexpr DosStatus kTooManyOpenFiles = 4;
inline constexpr DosStatus kAccessDenied = 5;
inline constexpr DosStatus kInvalidHandle = 6;
inline constexpr DosStatus kNoMoreFiles = 18;
inline constexpr DosStatus kFileExists = 80;
inline constexpr DosStatus kReadPastEnd = 100;  // a short read at end of file
inline constexpr DosStatus kDiskFull = 101;     // ENOSPC or a short write
inline constexpr DosStatus kWriteProtected = 150;
inline constexpr DosStatus kDriveNotReady = 152;
inline constexpr DosStatus kWriteFault = 160;
inline constexpr DosStatus kReadFault = 161;
inline constexpr DosStatus kGeneralFailure = 162;
}  // namespace dos

enum class OpenMode { kRead, kReadWrite };

using FileHandle = int;

// One directory entry found by FindFirst / FindNext.
struct FindData {
  std::string name;   // DOS 8.3 name in upper case, without directory
  uint32_t size = 0;  // bytes
  bool directory = false;
  // Implementation state of the search.
  uint64_t cookie = 0;
};

class DosFiles {
 public:
  virtual ~DosFiles() = default;

  // Opens an existing file. "PRN" opened for writing is the printer.
  virtual DosStatus Open(std::string_view name, OpenMode mode, FileHandle* handle) = 0;
  // Creates (or truncates) a file, open for reading and writing.
  virtual DosStatus Create(std::string_view name, FileHandle* handle) = 0;
  // Creates a file that is not there yet (DOS's create-new), open for
  // reading and writing: kFileExists when anything, a link included, has
  // the name. "PRN" is the printer.
  virtual DosStatus CreateNew(std::string_view name, FileHandle* handle) = 0;
  virtual DosStatus Close(FileHandle handle) = 0;
  // Deletes a file (not a directory, not a device); it must not be open.
  virtual DosStatus Delete(std::string_view name) = 0;

  // Reads up to count bytes at the file position; *done is what arrived.
  // Fewer bytes than asked (end of file) give kReadPastEnd.
  virtual DosStatus Read(FileHandle handle, void* buffer, uint32_t count, uint32_t* done) = 0;
  // Writes count bytes; a short write gives kDiskFull.
  virtual DosStatus Write(FileHandle handle, const void* data, uint32_t count, uint32_t* done) = 0;
  // Sets the file position (offsets past the end are allowed, as in DOS).
  virtual DosStatus Seek(FileHandle handle, uint32_t offset) = 0;
  virtual DosStatus Tell(FileHandle handle, uint32_t* offset) = 0;
  virtual DosStatus FileSize(FileHandle handle, uint32_t* size) = 0;
  // Cuts the file at the current position.
  virtual DosStatus Truncate(FileHandle handle) = 0;
  // Commits the file's data and length to the disk (fsync).
  virtual DosStatus Commit(FileHandle handle) = 0;

  // Lists the files matching a pattern such as "C:\CAT\*.KAT": only names
  // that are valid DOS 8.3 names, in upper case. kNoMoreFiles when none.
  virtual DosStatus FindFirst(std::string_view pattern, FindData* found) = 0;
  virtual DosStatus FindNext(FindData* found) = 0;

  // DOS path expansion: adds the drive and current directory when missing,
  // resolves "." and "..", turns "/" into "\" and upper-cases; a name that
  // the disk does not hold is cut to 8.3, as DOS cuts it.
  virtual std::string ExpandPath(std::string_view name) = 0;
  // The current directory of the current drive, as "C:\HOME\ANA".
  virtual std::string CurrentDirectory() = 0;

  // Size and free space, in bytes, of the file system that holds the given
  // path (a file or directory name); -1 when they cannot be had.
  virtual int64_t DiskSize(std::string_view path) = 0;
  virtual int64_t DiskFree(std::string_view path) = 0;

  // Major version in the high byte: 0x0500 for DOS 5.0.
  virtual uint16_t DosVersion() = 0;
  // Full DOS name of the running program ("C:\USR\BIN\VARNELLE").
  virtual std::string ProgramPath() = 0;
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_DOS_FILES_H_
