#include "platform/file_exists.h"

namespace varnelle {

DosStatus ProbeFile(DosFiles& dos, std::string_view fullName) {
  FileHandle handle = -1;
  const DosStatus status = dos.Open(fullName, OpenMode::kRead, &handle);
  if (status == dos::kOk) dos.Close(handle);
  return status;
}

bool FileExists(DosFiles& dos, std::string_view fullName) { return ProbeFile(dos, fullName) == dos::kOk; }

}  // namespace varnelle
