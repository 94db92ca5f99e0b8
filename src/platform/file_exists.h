// Whether a file is there: the test before a new catalogue or a report
// file is created, so that nothing existing is overwritten.
#ifndef VARNELLE_PLATFORM_FILE_EXISTS_H_
#define VARNELLE_PLATFORM_FILE_EXISTS_H_

#include <string_view>

#include "platform/dos_files.h"

namespace varnelle {

// What opening the file for reading gives: kOk, kAccessDenied for one the
// user may not read, kFileNotFound or kPathNotFound for one that is not
// there. It is closed again at once.
DosStatus ProbeFile(DosFiles& dos, std::string_view fullName);

// True when the file can be opened for reading.
bool FileExists(DosFiles& dos, std::string_view fullName);

// True when the name is taken, by a file that may be read or not: the test
// before a file is created that must replace nothing. The printer device,
// which refuses to be read, is no file.
bool NameTaken(DosFiles& dos, std::string_view fullName);

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_FILE_EXISTS_H_
