#include "catalog/disk_retry.h"

#include <string>

#include "text/cp437.h"

namespace varnelle {
namespace {

enum class Direction { kRead, kWrite };

// The French line for a condition the user may mend, or empty when the
// status is not offered a retry in that direction.
std::string RetryMessage(Direction direction, DosStatus status, char drive) {
  std::string d(1, drive);
  if (direction == Direction::kWrite) {
    switch (status) {
      case dos::kWriteProtected:
        return std::string("Le disque en ") + d + std::string(": est protégé en écriture. Opération annulée."_cp437);
      case dos::kDriveNotReady:
        return std::string("Unité "_cp437) + d + std::string(": non prète en écriture. (Le lecteur est vide.)"_cp437);
      case dos::kWriteFault:
      case dos::kGeneralFailure:
        return std::string("Erreur en écriture sur le disque "_cp437) + d + ":.";
      default:
        return {};
    }
  }
  switch (status) {
    case dos::kDriveNotReady:
    case dos::kReadFault:
    case dos::kGeneralFailure:
      return std::string("Erreur en lecture sur le disque "_cp437) + d + ":.";
    default:
      return {};
  }
}

// One transfer, repeated from the same position for as long as the user
// asks to retry a condition he can mend.
template <typename Transfer>
DosStatus WithRetry(Direction direction, DosFiles& dos, RetryPrompt& prompt, char drive,
                    FileHandle file, Transfer transfer) {
  uint32_t start = 0;
  if (DosStatus s = dos.Tell(file, &start)) return s;
  for (;;) {
    // A transfer cut short fails already (kReadPastEnd, kDiskFull).
    const DosStatus status = transfer();
    if (status == dos::kOk) return dos::kOk;
    std::string message = RetryMessage(direction, status, drive);
    if (message.empty() || !prompt.AskRetry(message)) return status;
    if (DosStatus s = dos.Seek(file, start)) return s;
  }
}

}  // namespace

DosStatus ReadWithRetry(DosFiles& dos, RetryPrompt& prompt, char drive, FileHandle file,
                        void* buffer, uint32_t count) {
  return WithRetry(Direction::kRead, dos, prompt, drive, file, [&] {
    uint32_t done = 0;
    return dos.Read(file, buffer, count, &done);
  });
}

DosStatus WriteWithRetry(DosFiles& dos, RetryPrompt& prompt, char drive, FileHandle file,
                         const void* data, uint32_t count) {
  return WithRetry(Direction::kWrite, dos, prompt, drive, file, [&] {
    uint32_t done = 0;
    return dos.Write(file, data, count, &done);
  });
}

}  // namespace varnelle
