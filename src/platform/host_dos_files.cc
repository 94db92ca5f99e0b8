/*
 * Serves DOS-style file calls from a Unix host. A DOS name is first made full by ExpandPath, then
 * WalkPath turns it into a host path one component at a time, and the open calls put the resulting
 * descriptor or print job in a table whose index gives the handle. Reads and writes carry their
 * own 64-bit position per handle and use pread and pwrite, so the kernel's file offset plays no
 * part. Handles on the same host file are tied together by device and inode, so that a write
 * through one drops the bytes read ahead by the others. Searches are snapshots kept under a
 * cookie, which FindFirst hands out and FindNext needs back.
 */
#include "platform/host_dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/dos_path.h"
#include "platform/retry_on_interrupt.h"
#include "text/cp437.h"

namespace varnelle {

namespace {

constexpr FileHandle kFirstHandle = 5;  // 0-4 are the standard devices in DOS
// With the first handle at 5, handles run from 5 to 254.
constexpr size_t kMaxOpenFiles = 250;
constexpr size_t kMaxSearches = 16;     // searches never ended by FindNext
// Held in 64 bits so that sums and differences with file positions do not wrap at 32 bits.
constexpr uint64_t kMaxPosition = std::numeric_limits<uint32_t>::max();

// The host root already ends in a slash: "/" and "home" give "/home", while "/home" and "ana" give
// "/home/ana".
std::string JoinHost(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

// The components of a full DOS name after "C:\". Full names, from
// ExpandDosPath or HostToDosPath, hold no empty component.
std::vector<std::string_view> Components(std::string_view full) {
  // The parts are views into full, so the caller must keep that string alive and unchanged while
  // using them. "C:\HOME\ANA" gives "HOME" and "ANA"; "C:\" gives none, and a closing backslash
  // adds no empty part because the loop stops once nothing is left.
  std::vector<std::string_view> parts;
  std::string_view rest = full.size() > 3 ? full.substr(3) : std::string_view();
  while (!rest.empty()) {
    size_t slash = rest.find('\\');
    parts.push_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return parts;
}

// The upper-case DOS form of a host name; false when code page 437 cannot
// hold it.
bool DosNameOfHost(std::string_view host_name, std::string* dos_name) {
  // *dos_name is left as it was on failure, so callers test the result before they look at it.
  std::string cp437;
  if (!Utf8ToCp437(host_name, &cp437)) return false;
  *dos_name = DosUpper(cp437);
  return true;
}

// Whether a host name is the better of two that stand for the same DOS name:
// the exact (upper-case) one, else the smaller, so that the choice is stable.
bool Prefer(std::string_view candidate, std::string_view current, std::string_view exact) {
  // readdir gives names in no fixed order, so the first one met cannot decide. For README.TXT,
  // "Readme.txt" beats "readme.txt" because "R" sorts before "r", and a file called exactly
  // "README.TXT" beats both.
  if (candidate == exact) return true;
  if (current == exact) return false;
  return candidate < current;
}

// Finds the host name in a directory for one DOS component. Returns kOk,
// kFileNotFound, or the status of a directory that cannot be read.
DosStatus FindComponent(const std::string& directory, std::string_view component,
                        HostOperation operation, std::string* host_name) {
  // The exact spelling is tried first, which saves scanning the directory when it exists. lstat
  // does not follow links, so a link counts as found even when its target is gone.
  std::string exact = Cp437ToUtf8(component);
  struct stat st;
  if (lstat(JoinHost(directory, exact).c_str(), &st) == 0) {
    *host_name = exact;
    return dos::kOk;
  }
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    // errno is saved before anything else can change it. A parent that is gone or is not a
    // directory must not come out as kFileNotFound, which is what ENOENT maps to: WalkPath would
    // take that for a missing last name, and Create would then try to make the file there.
    int error = errno;
    return error == ENOENT || error == ENOTDIR ? dos::kPathNotFound : DosStatusFromErrno(error, operation);
  }
  bool found = false;
  std::string dos_name;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A host name that code page 437 cannot hold has no DOS name, so no component can match it.
    if (!DosNameOfHost(name, &dos_name) || dos_name != component) continue;
    if (!found || Prefer(name, *host_name, exact)) *host_name = std::string(name);
    found = true;
  }
  closedir(dir);
  return found ? dos::kOk : dos::kFileNotFound;
}

}  // namespace

// The division tests for overflow before multiplying. With 4096-byte blocks the limit is
// 2251799813685247 blocks; one more would make 2^63 bytes, which int64_t cannot hold, so the
// maximum is returned. A block size of 0 skips the division and gives 0.
int64_t DiskBytes(uint64_t blocks, uint64_t block_size) {
  if (block_size != 0 && blocks > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) / block_size) {
    return std::numeric_limits<int64_t>::max();
  }
  return static_cast<int64_t>(blocks * block_size);
}

DosStatus DosStatusFromErrno(int error, HostOperation operation) {
  // Opening for writing counts as writing, so a refused open and a refused write give the same
  // status. kOther is neither, and gets the general status wherever the two differ.
  bool writing = operation == HostOperation::kWrite || operation == HostOperation::kOpenForWriting;
  bool reading = operation == HostOperation::kRead || operation == HostOperation::kOpenForReading;
  switch (error) {
    case 0: return dos::kOk;
    case EROFS: return dos::kWriteProtected;
    case EACCES:
    case EPERM: return writing ? dos::kWriteProtected : dos::kAccessDenied;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return dos::kDriveNotReady;
    // Three outcomes for one errno: a write fault, a read fault, or a general failure when the
    // operation was neither.
    case EIO: return writing ? dos::kWriteFault : reading ? dos::kReadFault : dos::kGeneralFailure;
    // A used-up quota and a file grown past the host's size limit look to a DOS program like a
    // full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos::kDiskFull;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EBADF: return dos::kInvalidHandle;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY: return dos::kAccessDenied;
    default: return dos::kGeneralFailure;
  }
}

// Empty parts are skipped, so "/home//ana/" gives "C:\HOME\ANA" and "/" gives "C:\". The result
// can be ambiguous, since case is folded and different characters may all become "_"; UseAsCurrent
// therefore keeps the host path beside it.
std::string HostToDosPath(std::string_view host_path) {
  std::string out = "C:\\";
  bool first = true;
  size_t pos = 0;
  while (pos < host_path.size()) {
    size_t slash = host_path.find('/', pos);
    if (slash == std::string_view::npos) slash = host_path.size();
    std::string_view part = host_path.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    if (!first) out += '\\';
    first = false;
    size_t at = 0;
    while (at < part.size()) {
      long c = DecodeUtf8(part, &at);
      int byte = c < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(c));
      // A backslash is legal in a host name but would split the DOS name in two, so it becomes "_"
      // too, as do a NUL and bytes that do not decode.
      out += byte <= 0 || byte == '\\' ? '_' : static_cast<char>(byte);
    }
  }
  return DosUpper(out);
}

HostDosFiles::HostDosFiles(HostDosFilesOptions options)
    : printer_(std::move(options.printer)), read_ahead_(options.read_ahead) {
  std::string directory = options.working_directory;
  if (directory.empty()) {
    std::vector<char> buffer(4096);
    // ERANGE means the buffer is too short for the path, so it is doubled and the call repeated.
    // Any other error ends the loop with "/" in the buffer, closed by a NUL because it is read as
    // a C string below.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) {
        buffer.assign(1, '/');  // the directory is gone: start at the root
        buffer.push_back('\0');
        break;
      }
      buffer.resize(buffer.size() * 2);
    }
    directory = buffer.data();
  }
  UseAsCurrent(directory);
  if (!printer_) printer_ = SpoolerPrinterFactory::FromEnvironment();
}

// The three fields describe one directory and must change together: StartFromCurrent compares
// against current_parts_ and then trusts current_host_ to be the same place.
void HostDosFiles::UseAsCurrent(const std::string& hostDirectory) {
  current_directory_ = HostToDosPath(hostDirectory);
  current_host_ = hostDirectory;
  current_parts_.clear();
  for (std::string_view part : Components(current_directory_)) current_parts_.emplace_back(part);
}

bool HostDosFiles::ChangeCurrentDirectory(const std::string& hostDirectory) {
  struct stat st;
  // stat follows links, so a link to a directory is accepted. The test comes before any field is
  // touched, which leaves the old directory in force on failure.
  if (stat(hostDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  UseAsCurrent(hostDirectory);
  return true;
}

HostDosFiles::~HostDosFiles() {
  // Close empties a slot without shrinking the table, so the index stays good throughout. Going
  // through Close also finishes print jobs still open; the statuses are dropped, as nobody is left
  // to receive them.
  for (size_t i = 0; i < files_.size(); ++i) {
    if (files_[i]) Close(static_cast<FileHandle>(i) + kFirstHandle);
  }
}

size_t HostDosFiles::StartFromCurrent(const std::vector<std::string_view>& parts, std::string* reached) const {
  // Whole components are compared, not characters: with "C:\HOME\ANA" current, "C:\HOME\ANABEL"
  // does not count as inside it. The size test comes first because std::equal would otherwise read
  // past the end of parts. On 0, *reached keeps the caller's starting value.
  if (parts.size() < current_parts_.size() || !std::equal(current_parts_.begin(), current_parts_.end(), parts.begin())) {
    return 0;
  }
  *reached = current_host_;
  return current_parts_.size();
}

// Three outcomes matter to callers. With /home present, "C:\HOME" ends in kOk and reached "/home";
// "C:\HOME\NEW.TXT" ends in kFileNotFound with reached "/home" and missing "NEW.TXT", so the file
// can be created there; "C:\NONE\NEW.TXT" ends in kPathNotFound, since a directory on the way is
// absent. The root has no components and succeeds with "/".
HostDosFiles::Walk HostDosFiles::WalkPath(std::string_view name, HostOperation operation) {
  Walk walk;
  // Host calls take C strings and would stop at the NUL, reaching a different file from the one
  // named.
  if (name.find('\0') != std::string_view::npos) {
    walk.failure = dos::kPathNotFound;
    return walk;
  }
  std::string full = ExpandPath(name);
  if (full[0] != 'C') {
    walk.failure = dos::kDriveNotReady;
    return walk;
  }
  std::vector<std::string_view> parts = Components(full);
  for (size_t i = StartFromCurrent(parts, &walk.reached); i < parts.size(); ++i) {
    std::string host_name;
    DosStatus status = FindComponent(walk.reached, parts[i], operation, &host_name);
    if (status == dos::kFileNotFound) {
      walk.missing = Cp437ToUtf8(parts[i]);
      walk.failure = i + 1 == parts.size() ? dos::kFileNotFound : dos::kPathNotFound;
      return walk;
    }
    if (status != dos::kOk) {
      walk.failure = status;
      return walk;
    }
    walk.reached = JoinHost(walk.reached, host_name);
  }
  return walk;
}

std::string HostDosFiles::HostPath(std::string_view name) {
  Walk walk = WalkPath(name, HostOperation::kOther);
  // A missing last component still has a place where it would be created. Every other failure, a
  // missing directory on the way included, gives the empty string.
  if (walk.failure == dos::kOk) return walk.reached;
  if (walk.failure == dos::kFileNotFound) return JoinHost(walk.reached, walk.missing);
  return "";
}

// Null for the standard devices, for numbers beyond the table and for closed handles. The table
// owns the object; growing the table moves the owning pointers but not the OpenFile itself.
HostDosFiles::OpenFile* HostDosFiles::Find(FileHandle handle) {
  if (handle < kFirstHandle) return nullptr;
  size_t index = static_cast<size_t>(handle - kFirstHandle);
  return index < files_.size() ? files_[index].get() : nullptr;
}

// The lowest free slot is used again, so a closed handle's number can come back for another file;
// slot 0 is handle 5. When the table is full the OpenFile is destroyed, but that does not close
// its descriptor, which is left to the caller.
DosStatus HostDosFiles::Install(std::unique_ptr<OpenFile> file, FileHandle* handle) {
  auto slot = std::find(files_.begin(), files_.end(), nullptr);
  if (slot == files_.end()) {
    if (files_.size() >= kMaxOpenFiles) return dos::kTooManyOpenFiles;
    slot = files_.insert(files_.end(), nullptr);
  }
  *slot = std::move(file);
  *handle = static_cast<FileHandle>(slot - files_.begin()) + kFirstHandle;
  return dos::kOk;
}

DosStatus HostDosFiles::OpenHost(const std::string& path, int flags, HostOperation operation,
                                 FileHandle* handle) {
  // O_NONBLOCK keeps a FIFO from hanging the open; only regular files pass.
  int fd = RetryOnInterrupt([&] { return open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666); });
  if (fd < 0) return DosStatusFromErrno(errno, operation);
  struct stat st;
  // The type is checked on the open descriptor, so it describes the very file that was opened even
  // if the name has changed hands since.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return dos::kAccessDenied;
  }
  // The flag was wanted for the open alone; reads and writes then run in the ordinary blocking
  // mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->writable = (flags & O_ACCMODE) != O_RDONLY;
  // Device and inode identify the file whatever name or link it was opened by; ForgetReadAhead
  // relies on them.
  file->device = st.st_dev;
  file->inode = st.st_ino;
  DosStatus status = Install(std::move(file), handle);
  if (status != dos::kOk) close(fd);
  return status;
}

DosStatus HostDosFiles::OpenPrinter(FileHandle* handle) {
  // A print job has no descriptor: fd stays -1 and position stays 0. The other methods test
  // printer before they use fd.
  auto file = std::make_unique<OpenFile>();
  file->writable = true;
  file->printer = printer_->Start();
  if (!file->printer) return dos::kDriveNotReady;
  return Install(std::move(file), handle);
}

DosStatus HostDosFiles::Open(std::string_view name, OpenMode mode, FileHandle* handle) {
  *handle = -1;
  bool reading = mode == OpenMode::kRead;
  // The device name is tested before any lookup, so it reaches the printer even if the host
  // directory holds a file of that name.
  if (IsPrinterDeviceName(name)) return reading ? dos::kAccessDenied : OpenPrinter(handle);
  HostOperation operation = reading ? HostOperation::kOpenForReading : HostOperation::kOpenForWriting;
  Walk walk = WalkPath(name, operation);
  if (walk.failure != dos::kOk) return walk.failure;
  // Opening for writing also allows reading and keeps the present contents, unlike Create.
  return OpenHost(walk.reached, reading ? O_RDONLY : O_RDWR, operation, handle);
}

DosStatus HostDosFiles::Create(std::string_view name, FileHandle* handle) {
  *handle = -1;
  if (IsPrinterDeviceName(name)) return OpenPrinter(handle);
  Walk walk = WalkPath(name, HostOperation::kOpenForWriting);
  // For an existing file this is the name as the host spells it, so creating README.TXT over
  // "readme.txt" empties that file and does not add a second one beside it.
  std::string path = walk.reached;
  if (walk.failure == dos::kFileNotFound) {
    path = JoinHost(walk.reached, walk.missing);
  } else if (walk.failure != dos::kOk) {
    return walk.failure;
  }
  return OpenHost(path, O_RDWR | O_CREAT | O_TRUNC, HostOperation::kOpenForWriting, handle);
}

DosStatus HostDosFiles::Delete(std::string_view name) {
  if (IsPrinterDeviceName(name)) return dos::kAccessDenied;
  Walk walk = WalkPath(name, HostOperation::kOpenForWriting);
  if (walk.failure != dos::kOk) return walk.failure;
  struct stat status;
  // lstat looks at the link itself, so a symbolic link is refused below as not being a regular
  // file.
  if (lstat(walk.reached.c_str(), &status) != 0) return DosStatusFromErrno(errno, HostOperation::kOther);
  // DOS deletes files only.
  if (!S_ISREG(status.st_mode)) return dos::kAccessDenied;
  if (unlink(walk.reached.c_str()) != 0) return DosStatusFromErrno(errno, HostOperation::kOther);
  return dos::kOk;
}

DosStatus HostDosFiles::CreateNew(std::string_view name, FileHandle* handle) {
  *handle = -1;
  if (IsPrinterDeviceName(name)) return OpenPrinter(handle);
  Walk walk = WalkPath(name, HostOperation::kOpenForWriting);
  // The name may exist under another spelling, which O_EXCL on the DOS spelling would not notice,
  // so the walk has to rule that out first.
  if (walk.failure == dos::kOk) return dos::kFileExists;
  if (walk.failure != dos::kFileNotFound) return walk.failure;
  // O_EXCL: a file made meanwhile, or a link, is not opened through.
  return OpenHost(JoinHost(walk.reached, walk.missing), O_RDWR | O_CREAT | O_EXCL, HostOperation::kOpenForWriting,
                  handle);
}

DosStatus HostDosFiles::Close(FileHandle handle) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  DosStatus status = dos::kOk;
  if (file->printer) {
    // Finish comes before the slot is reset, since resetting destroys the job.
    if (!file->printer->Finish()) status = dos::kWriteFault;
  } else if (close(file->fd) != 0 && errno != EINTR && file->writable) {
    // A delayed write error (network file systems report them here).
    status = DosStatusFromErrno(errno, HostOperation::kWrite);
  }
  // The slot is freed whatever the status, so a handle is gone even after a failed close and must
  // not be closed again.
  files_[static_cast<size_t>(handle - kFirstHandle)].reset();
  return status;
}

// The handle that made the change is covered as well. Testing fd leaves out print jobs, whose
// device and inode are both 0.
void HostDosFiles::ForgetReadAhead(const OpenFile& changed) {
  for (auto& file : files_) {
    if (file && file->fd >= 0 && file->device == changed.device && file->inode == changed.inode) {
      file->ahead_valid = false;
    }
  }
}

// Reads straight from the file at the current position; *done is what came.
DosStatus HostDosFiles::ReadThrough(OpenFile& file, char* out, uint64_t count, uint64_t* done) {
  *done = 0;
  // pread may return less than asked before the end of the file, so it is repeated until the count
  // is met or it returns 0. On an error *done still tells how many bytes came before it.
  while (*done < count) {
    ssize_t n = RetryOnInterrupt([&] {
      return pread(file.fd, out + *done, count - *done, static_cast<off_t>(file.position + *done));
    });
    if (n < 0) return DosStatusFromErrno(errno, HostOperation::kRead);
    if (n == 0) break;
    *done += static_cast<uint64_t>(n);
  }
  return dos::kOk;
}

// Each round takes bytes from the read-ahead, reads straight into the caller's buffer, or refills
// the read-ahead and goes round again. With bytes 0 to 4095 held, a read of 10 at position 4090
// copies 6, refills from 4096 and copies the other 4.
DosStatus HostDosFiles::Read(FileHandle handle, void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  if (file->printer) return dos::kAccessDenied;
  char* out = static_cast<char*>(buffer);
  // No read goes past the largest 32-bit position: at 4294967290 a request for 10 is cut to 5. The
  // inner min keeps the subtraction from going below zero.
  uint64_t wanted = std::min<uint64_t>(count, kMaxPosition - std::min(file->position, kMaxPosition));
  uint64_t copied = 0;
  DosStatus status = dos::kOk;
  while (copied < wanted) {
    uint64_t ahead_end = file->ahead_start + file->ahead.size();
    if (file->ahead_valid && file->position >= file->ahead_start && file->position < ahead_end) {
      uint64_t n = std::min(ahead_end - file->position, wanted - copied);
      std::memcpy(out + copied, file->ahead.data() + (file->position - file->ahead_start), n);
      copied += n;
      file->position += n;
      continue;
    }
    // The last refill came up short, so the end is known and no further host call is made. With
    // 4096 bytes of read-ahead, a 100-byte file is held whole after its first small read, and a
    // read at 100 stops here.
    if (file->ahead_valid && file->ahead_reaches_end && file->position >= ahead_end) break;
    uint64_t got = 0;
    // A large request gains nothing from an extra copy. With a read-ahead of 0 this branch takes
    // every request, so the refill below does not run with an empty buffer. What is already held
    // stays valid, as the file has not changed.
    if (wanted - copied >= read_ahead_) {
      status = ReadThrough(*file, out + copied, wanted - copied, &got);
      copied += got;
      file->position += got;
      if (status != dos::kOk || got == 0) break;
      continue;
    }
    file->ahead.resize(read_ahead_);
    // Cleared before the read, because a read that fails partway has already overwritten the old
    // bytes, and they must not be served later as the old range.
    file->ahead_valid = false;
    status = ReadThrough(*file, file->ahead.data(), read_ahead_, &got);
    if (status != dos::kOk) break;
    file->ahead.resize(got);
    file->ahead_start = file->position;
    file->ahead_valid = true;
    file->ahead_reaches_end = got < read_ahead_;
    if (got == 0) break;
  }
  *done = static_cast<uint32_t>(copied);
  if (status != dos::kOk) return status;
  // Measured against count, not wanted, so a request cut at the position limit is also reported as
  // short. A count of 0 gives kOk.
  return copied < count ? dos::kReadPastEnd : dos::kOk;
}

DosStatus HostDosFiles::Write(FileHandle handle, const void* data, uint32_t count, uint32_t* done) {
  *done = 0;
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  const char* in = static_cast<const char*>(data);
  if (file->printer) {
    // The converted text may be longer than the input, so *done counts the caller's bytes and not
    // those sent to the job.
    if (!file->printer->Write(PrinterTextToUtf8(std::string_view(in, count)))) return dos::kWriteFault;
    *done = count;
    return dos::kOk;
  }
  if (!file->writable) return dos::kAccessDenied;
  // Done before writing, so that even a write that fails partway leaves no stale bytes with any
  // handle on this file.
  ForgetReadAhead(*file);
  // Files end at 4 GiB - 1, as on a DOS disk: what lies past that is not written.
  uint64_t wanted = std::min<uint64_t>(count, kMaxPosition - std::min(file->position, kMaxPosition));
  uint64_t written = 0;
  DosStatus status = dos::kOk;
  while (written < wanted) {
    ssize_t n = RetryOnInterrupt([&] {
      return pwrite(file->fd, in + written, wanted - written, static_cast<off_t>(file->position + written));
    });
    if (n < 0) {
      status = DosStatusFromErrno(errno, HostOperation::kWrite);
      break;
    }
    // Without this a host that accepts nothing, yet reports no error, would keep the loop going
    // for ever.
    if (n == 0) break;
    written += static_cast<uint64_t>(n);
  }
  // The position moves by what was written even when an error follows, in step with *done.
  file->position += written;
  *done = static_cast<uint32_t>(written);
  if (status != dos::kOk) return status;
  // A short count without a host error means the position limit was met or the host took no more;
  // both are told as a full disk.
  return written < count ? dos::kDiskFull : dos::kOk;
}

DosStatus HostDosFiles::Seek(FileHandle handle, uint32_t offset) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  // The offset is not checked against the size: a later read there comes back short, and a write
  // there lengthens the file. The read-ahead is kept, since Read checks its range against the new
  // position.
  if (!file->printer) file->position = offset;
  return dos::kOk;
}

// The cast loses nothing: Seek takes 32 bits, and Read and Write stop at kMaxPosition. A print job
// reports 0.
DosStatus HostDosFiles::Tell(FileHandle handle, uint32_t* offset) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  *offset = static_cast<uint32_t>(file->position);
  return dos::kOk;
}

DosStatus HostDosFiles::FileSize(FileHandle handle, uint32_t* size) {
  *size = 0;
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  if (file->printer) return dos::kOk;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return DosStatusFromErrno(errno, HostOperation::kOther);
  // A size that 32 bits cannot hold is not given as a wrong smaller one.
  if (static_cast<uint64_t>(st.st_size) > kMaxPosition) return dos::kGeneralFailure;
  *size = static_cast<uint32_t>(st.st_size);
  return dos::kOk;
}

// The file ends at the current position afterwards. If that lies past the present end, ftruncate
// lengthens the file with zero bytes.
DosStatus HostDosFiles::Truncate(FileHandle handle) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  if (file->printer) return dos::kOk;
  if (!file->writable) return dos::kAccessDenied;
  ForgetReadAhead(*file);
  if (RetryOnInterrupt([&] { return ftruncate(file->fd, static_cast<off_t>(file->position)); }) != 0) {
    return DosStatusFromErrno(errno, HostOperation::kWrite);
  }
  return dos::kOk;
}

DosStatus HostDosFiles::Commit(FileHandle handle) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return dos::kInvalidHandle;
  if (file->printer) return dos::kOk;
  // Write passes its bytes to the host at once, so nothing has to be flushed here before fsync.
  if (RetryOnInterrupt([&] { return fsync(file->fd); }) != 0) {
    return DosStatusFromErrno(errno, HostOperation::kWrite);
  }
  return dos::kOk;
}

DosStatus HostDosFiles::FindFirst(std::string_view pattern, FindData* found) {
  std::string full = ExpandPath(pattern);
  DosPathParts parts = SplitDosPath(full);
  if (full[0] != 'C') return dos::kDriveNotReady;
  // Wildcards may stand in the last component alone; a directory has to be named outright.
  if (HasWildcards(parts.directory)) return dos::kPathNotFound;
  Walk walk = WalkPath(parts.directory, HostOperation::kOther);
  // WalkPath calls a missing last component a missing file, but here that component is the
  // directory to search.
  if (walk.failure == dos::kFileNotFound) return dos::kPathNotFound;
  if (walk.failure != dos::kOk) return walk.failure;
  DIR* dir = opendir(walk.reached.c_str());
  if (dir == nullptr) {
    int error = errno;
    return error == ENOENT || error == ENOTDIR ? dos::kPathNotFound : DosStatusFromErrno(error, HostOperation::kOther);
  }

  // Host names that differ only in case stand for one DOS name: keep the one
  // that opening the DOS name would reach.
  struct Candidate {
    std::string host_name;
    FindData data;
  };
  // Keyed by DOS name, which both merges the host names that share one and gives the results in
  // sorted order.
  std::map<std::string, Candidate> matches;
  std::string pattern_name = parts.name + parts.extension;
  std::string dos_name;
  int dir_fd = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    // A host name that is not a valid DOS name is passed over.
    if (!DosNameOfHost(name, &dos_name) || !IsValidDosName(dos_name)) continue;
    if (!MatchesDosPattern(pattern_name, dos_name)) continue;
    struct stat st;
    // Flags of 0 follow links, so a link to a regular file is listed with the size of its target.
    // Directories and entries that vanished meanwhile are left out.
    if (fstatat(dir_fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string exact = Cp437ToUtf8(dos_name);
    auto it = matches.find(dos_name);
    if (it != matches.end() && !Prefer(name, it->second.host_name, exact)) continue;
    Candidate& slot = matches[dos_name];
    slot.host_name = std::string(name);
    slot.data.name = dos_name;
    // A larger file is listed at the 32-bit maximum, where FileSize would return an error; a
    // search has no way to fail for one entry.
    slot.data.size = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), kMaxPosition));
    slot.data.directory = false;
  }
  closedir(dir);
  if (matches.empty()) return dos::kNoMoreFiles;

  Search search;
  // All the results are gathered now, so files created or deleted between calls to FindNext do not
  // disturb the search.
  for (auto& [name, candidate] : matches) search.entries.push_back(std::move(candidate.data));
  // Cookies only grow and the map is sorted by them, so the first entry is the oldest search.
  // Starting a 17th drops it, and a FindNext with its cookie then gets kNoMoreFiles.
  if (searches_.size() >= kMaxSearches) searches_.erase(searches_.begin());
  uint64_t cookie = next_cookie_++;
  return NextEntry(searches_[cookie] = std::move(search), cookie, found);
}

DosStatus HostDosFiles::NextEntry(Search& search, uint64_t cookie, FindData* found) {
  // A search is freed by the call after its last entry: with two matches, FindFirst and one
  // FindNext succeed, and the next FindNext erases it. The erase destroys the object that search
  // refers to, so it must not be used afterwards.
  if (search.next >= search.entries.size()) {
    searches_.erase(cookie);
    return dos::kNoMoreFiles;
  }
  *found = search.entries[search.next++];
  // Copying the entry has just overwritten the caller's cookie, so it is put back for the next
  // call. This works because the cookie is passed by value.
  found->cookie = cookie;
  return dos::kOk;
}

// *found is input as well as output: its cookie must be the one that the previous call left there.
DosStatus HostDosFiles::FindNext(FindData* found) {
  auto it = searches_.find(found->cookie);
  if (it == searches_.end()) return dos::kNoMoreFiles;
  return NextEntry(it->second, found->cookie, found);
}

std::string HostDosFiles::ExpandPath(std::string_view name) {
  std::string full = ExpandDosPath(name, current_directory_);
  // A component that the host has is kept as it is, even a long one; any
  // other is cut to 8.3 as DOS cuts it, so that what is created under a
  // long typed name can be found again by its DOS name. Below the first
  // component that does not exist nothing does, and no lookup is needed.
  bool lookup = full[0] == 'C';
  std::string reached = "/";
  std::string out = full.substr(0, 3);
  std::vector<std::string_view> parts = Components(full);
  // The leading components shared with the current directory are known to exist and are copied
  // without a lookup or a cut.
  const size_t known = lookup ? StartFromCurrent(parts, &reached) : 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part(parts[i]);
    std::string host_name;
    if (i < known) {
      // Inside the current directory, whose host path is known.
    } else if (lookup && FindComponent(reached, part, HostOperation::kOther, &host_name) != dos::kOk) {
      // The full name was not found, so the cut one is tried, unless cutting changes nothing and
      // the answer is already known. If that fails too, lookup stays false and the remaining
      // components are cut without touching the host.
      std::string cut = CutToDosName(part);
      lookup = cut != part && FindComponent(reached, cut, HostOperation::kOther, &host_name) == dos::kOk;
      part = cut;
    } else if (!lookup) {
      part = CutToDosName(part);
    }
    // Within the known part reached already stands at the current directory and host_name is
    // empty, so joining there would spoil the path.
    if (lookup && i >= known) reached = JoinHost(reached, host_name);
    if (i > 0) out += '\\';
    out += part;
  }
  // Components drops a closing backslash, so it is put back. The root is left alone, because out
  // already ends in one.
  if (!parts.empty() && full.back() == '\\') out += '\\';
  return out;
}

std::string HostDosFiles::CurrentDirectory() { return current_directory_; }

bool HostDosFiles::DiskFigures(std::string_view path, int64_t* size, int64_t* free) {
  if (ExpandPath(path)[0] != 'C') return false;
  // A name that does not exist yet lives on the file system of its nearest
  // existing ancestor.
  Walk walk = WalkPath(path, HostOperation::kOther);
  struct statvfs vfs;
  // The failure of the walk is ignored on purpose: reached names an existing place even when the
  // rest of the path is missing.
  if (statvfs(walk.reached.c_str(), &vfs) != 0) return false;
  *size = DiskBytes(vfs.f_blocks, vfs.f_frsize);
  *free = DiskBytes(vfs.f_bavail, vfs.f_frsize);
  return true;
}

// -1 stands for a drive other than C: or a host call that failed.
int64_t HostDosFiles::DiskSize(std::string_view path) {
  int64_t size, free;
  return DiskFigures(path, &size, &free) ? size : -1;
}

// Counts the blocks open to ordinary users, which can be fewer than all the free ones where the
// host keeps a reserve.
int64_t HostDosFiles::DiskFree(std::string_view path) {
  int64_t size, free;
  return DiskFigures(path, &size, &free) ? free : -1;
}

uint16_t HostDosFiles::DosVersion() { return 0x0500; }

std::string HostDosFiles::ProgramPath() {
  std::vector<char> buffer(4096);
  while (true) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return "";
    // readlink adds no closing NUL and cuts a long path without an error. A result that fills the
    // buffer may therefore be incomplete, so the buffer is doubled and the link read again.
    if (static_cast<size_t>(n) < buffer.size()) return HostToDosPath(std::string_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace varnelle
