// Block transfers of catalogue files. A disk condition the user can mend
// (write-protected disk, empty drive, read or write fault) brings up the
// retry prompt; Enter repeats the whole transfer from the same position.
#ifndef VARNELLE_CATALOG_DISK_RETRY_H_
#define VARNELLE_CATALOG_DISK_RETRY_H_

#include <cstdint>

#include "catalog/store_ui.h"
#include "platform/dos_files.h"

namespace varnelle {

// drive: the first character of the file's full name, upper case.
// Both return 0, or the status of the last failed attempt; a short read is
// a failure (100, without a prompt).
DosStatus ReadWithRetry(DosFiles& dos, RetryPrompt& prompt, char drive, FileHandle file,
                        void* buffer, uint32_t count);
DosStatus WriteWithRetry(DosFiles& dos, RetryPrompt& prompt, char drive, FileHandle file,
                         const void* data, uint32_t count);

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_DISK_RETRY_H_
