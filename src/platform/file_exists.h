// Whether a file is there: the test before a new catalogue or a report
// file is created, so that nothing existing is overwritten.
#ifndef VARNELLE_PLATFORM_FILE_EXISTS_H_
#define VARNELLE_PLATFORM_FILE_EXISTS_H_

#include <string_view>

#include "platform/dos_files.h"

namespace varnelle {

// True when the file can be opened for reading; it is closed again at once.
bool FileExists(DosFiles& dos, std::string_view fullName);

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_FILE_EXISTS_H_
