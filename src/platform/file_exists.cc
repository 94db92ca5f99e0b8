#include "platform/file_exists.h"

#include "platform/printer.h"

namespace varnelle {

DosStatus ProbeFile(DosFiles& dos, std::string_view fullName) {
  FileHandle handle = -1;
  const DosStatus status = dos.Open(fullName, OpenMode::kRead, &handle);
  if (status == dos::kOk) dos.Close(handle);
  return status;
}

bool FileExists(DosFiles& dos, std::string_view fullName) { return ProbeFile(dos, fullName) == dos::kOk; }

bool NameTaken(DosFiles& dos, std::string_view fullName) {
  if (IsPrinterDeviceName(fullName)) return false;
  // Refused also when a folder on the way may not be read: no file can be
  // made there either.
  const DosStatus probe = ProbeFile(dos, fullName);
  return probe == dos::kOk || probe == dos::kAccessDenied;
}

}  // namespace varnelle
