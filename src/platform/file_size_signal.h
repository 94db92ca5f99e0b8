// A write past the process's file size limit: the host sends SIGXFSZ,
// whose default action ends the program in the middle of the write. Ignored,
// the write fails with EFBIG instead, which the DOS file services give as a
// full disk, and the store reports it and keeps the file whole.
#ifndef VARNELLE_PLATFORM_FILE_SIZE_SIGNAL_H_
#define VARNELLE_PLATFORM_FILE_SIZE_SIGNAL_H_

namespace varnelle {

// For the whole run of a program that writes files; called first in main.
void IgnoreFileSizeSignal();

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_FILE_SIZE_SIGNAL_H_
