/*
 * Puts a gate, Check, in front of each call that can be made to fail. Check records the call and
 * gives zero to let it through or the status to inject, so the branch after it runs only for an
 * injected fault. Most calls then return without touching the wrapped files, but a failed close
 * still closes there, and a torn transfer still moves its first bytes.
 */
#include "platform/fault_injecting_dos_files.h"

#include <algorithm>

namespace varnelle {

// Replaces an earlier fault and starts its count afresh. The call counts, the trace, the injected
// total and the torn size stay as they are.
void FaultInjectingDosFiles::FailNth(IoKind kind, int nth, DosStatus status, bool persistent) {
  armed_ = true;
  kind_ = kind;
  nth_ = nth;
  seen_ = 0;
  status_ = status;
  persistent_ = persistent;
}

DosStatus FaultInjectingDosFiles::Check(IoKind kind) {
  ++counts_[static_cast<int>(kind)];
  // The callers pass a definite kind, so this adds one to the total. Passing kAny itself would add
  // two.
  ++counts_[static_cast<int>(IoKind::kAny)];
  trace_.push_back(kind);
  if (!armed_ || (kind_ != IoKind::kAny && kind_ != kind)) return dos::kOk;
  ++seen_;
  // With nth_ at 2, the first matching call passes and the second fails. The third fails only when
  // the fault is persistent.
  if (seen_ < nth_ || (seen_ > nth_ && !persistent_)) return dos::kOk;
  ++injected_;
  return status_;
}

DosStatus FaultInjectingDosFiles::Open(std::string_view name, OpenMode mode, FileHandle* handle) {
  if (DosStatus s = Check(IoKind::kOpen)) return s;
  return base_.Open(name, mode, handle);
}

DosStatus FaultInjectingDosFiles::Create(std::string_view name, FileHandle* handle) {
  if (DosStatus s = Check(IoKind::kCreate)) return s;
  return base_.Create(name, handle);
}

DosStatus FaultInjectingDosFiles::CreateNew(std::string_view name, FileHandle* handle) {
  if (DosStatus s = Check(IoKind::kCreate)) return s;
  return base_.CreateNew(name, handle);
}

DosStatus FaultInjectingDosFiles::Close(FileHandle handle) {
  if (DosStatus s = Check(IoKind::kClose)) {
    // The handle is gone either way, as after a failed DOS close.
    base_.Close(handle);
    // The status of the real close is dropped in favour of the injected one.
    return s;
  }
  return base_.Close(handle);
}

DosStatus FaultInjectingDosFiles::Delete(std::string_view name) {
  if (DosStatus s = Check(IoKind::kDelete)) return s;
  return base_.Delete(name);
}

DosStatus FaultInjectingDosFiles::Read(FileHandle handle, void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  if (DosStatus s = Check(IoKind::kRead)) {
    // The status of this partial read is dropped, but done keeps its count. When count is no more
    // than tornBytes_, the whole transfer can take place and is still reported as failed.
    if (tornBytes_ > 0) base_.Read(handle, buffer, std::min(count, tornBytes_), done);
    return s;
  }
  return base_.Read(handle, buffer, count, done);
}

DosStatus FaultInjectingDosFiles::Write(FileHandle handle, const void* data, uint32_t count,
                                        uint32_t* done) {
  *done = 0;
  if (DosStatus s = Check(IoKind::kWrite)) {
    // These bytes really reach the wrapped file, so a caller sees an error and a changed file
    // together.
    if (tornBytes_ > 0) base_.Write(handle, data, std::min(count, tornBytes_), done);
    return s;
  }
  return base_.Write(handle, data, count, done);
}

DosStatus FaultInjectingDosFiles::Seek(FileHandle handle, uint32_t offset) {
  if (DosStatus s = Check(IoKind::kSeek)) return s;
  return base_.Seek(handle, offset);
}

DosStatus FaultInjectingDosFiles::Tell(FileHandle handle, uint32_t* offset) {
  if (DosStatus s = Check(IoKind::kTell)) return s;
  return base_.Tell(handle, offset);
}

DosStatus FaultInjectingDosFiles::FileSize(FileHandle handle, uint32_t* size) {
  if (DosStatus s = Check(IoKind::kFileSize)) return s;
  return base_.FileSize(handle, size);
}

DosStatus FaultInjectingDosFiles::Truncate(FileHandle handle) {
  if (DosStatus s = Check(IoKind::kTruncate)) return s;
  return base_.Truncate(handle);
}

DosStatus FaultInjectingDosFiles::Commit(FileHandle handle) {
  if (DosStatus s = Check(IoKind::kCommit)) return s;
  return base_.Commit(handle);
}

}  // namespace varnelle
