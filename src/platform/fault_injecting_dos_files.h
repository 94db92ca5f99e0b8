// A DosFiles that passes every call to another one, counts the calls by
// kind, and fails a chosen one: the N-th call of a kind gives a chosen
// status, once (a transient fault) or from then on (a persistent one).
// A failed transfer moves no bytes, unless a torn transfer is asked for.
#ifndef VARNELLE_PLATFORM_FAULT_INJECTING_DOS_FILES_H_
#define VARNELLE_PLATFORM_FAULT_INJECTING_DOS_FILES_H_

#include <array>
#include <cstdint>
#include <vector>

#include "platform/dos_files.h"

namespace varnelle {

enum class IoKind { kOpen, kCreate, kRead, kWrite, kSeek, kTell, kFileSize, kTruncate, kCommit, kClose, kDelete, kAny };
inline constexpr int kIoKindCount = static_cast<int>(IoKind::kAny) + 1;

class FaultInjectingDosFiles : public DosFiles {
 public:
  explicit FaultInjectingDosFiles(DosFiles& base) : base_(base) {}
  // Not copyable: wrapping another wrapper must not copy it instead.
  FaultInjectingDosFiles(const FaultInjectingDosFiles&) = delete;
  FaultInjectingDosFiles& operator=(const FaultInjectingDosFiles&) = delete;

  // Fails the nth (from 1) call of the kind from now on counted; kAny counts
  // the file calls of every kind together.
  void FailNth(IoKind kind, int nth, DosStatus status, bool persistent);
  void ClearFault() { armed_ = false; }
  // A failed read or write first moves up to this many bytes (a torn one).
  void SetTornBytes(uint32_t bytes) { tornBytes_ = bytes; }
  // Calls of a kind since the last ResetCounts (kAny: all of them).
  int Count(IoKind kind) const { return counts_[static_cast<int>(kind)]; }
  // The kinds of the calls since the last ResetCounts, in order.
  const std::vector<IoKind>& Trace() const { return trace_; }
  void ResetCounts() {
    counts_ = {};
    trace_.clear();
  }
  // How many calls have been failed so far.
  int Injected() const { return injected_; }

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

  DosStatus FindFirst(std::string_view pattern, FindData* found) override {
    return base_.FindFirst(pattern, found);
  }
  DosStatus FindNext(FindData* found) override { return base_.FindNext(found); }
  std::string ExpandPath(std::string_view name) override { return base_.ExpandPath(name); }
  std::string CurrentDirectory() override { return base_.CurrentDirectory(); }
  int64_t DiskSize(std::string_view path) override { return base_.DiskSize(path); }
  int64_t DiskFree(std::string_view path) override { return base_.DiskFree(path); }
  uint16_t DosVersion() override { return base_.DosVersion(); }
  std::string ProgramPath() override { return base_.ProgramPath(); }

 private:
  // Counts the call; gives the status to fail it with, or 0.
  DosStatus Check(IoKind kind);

  DosFiles& base_;
  std::array<int, kIoKindCount> counts_{};
  std::vector<IoKind> trace_;
  bool armed_ = false;
  IoKind kind_ = IoKind::kAny;
  int nth_ = 0;
  int seen_ = 0;  // calls of kind_ since FailNth
  DosStatus status_ = 0;
  bool persistent_ = false;
  int injected_ = 0;
  uint32_t tornBytes_ = 0;
};

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_FAULT_INJECTING_DOS_FILES_H_
