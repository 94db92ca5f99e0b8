/*
 * Ignores SIGXFSZ for the whole process, a setting that also survives exec.
 */
#include "platform/file_size_signal.h"

#include <signal.h>

namespace varnelle {

void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace varnelle
