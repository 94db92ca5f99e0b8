#include "platform/file_exists.h"

namespace varnelle {

bool FileExists(DosFiles& dos, std::string_view fullName) {
  FileHandle handle = -1;
  if (dos.Open(fullName, OpenMode::kRead, &handle) != dos::kOk) return false;
  dos.Close(handle);
  return true;
}

}  // namespace varnelle
