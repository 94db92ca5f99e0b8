// A system call cut short by a signal (EINTR) is made again: a handler set
// without SA_RESTART, or a call the host never restarts, must not leave the
// call undone. Safe in signal handlers when the call itself is.
#ifndef VARNELLE_PLATFORM_RETRY_ON_INTERRUPT_H_
#define VARNELLE_PLATFORM_RETRY_ON_INTERRUPT_H_

#include <cerrno>

namespace varnelle {

// Makes call() until it gives a result other than a negative one with errno
// EINTR, and returns that result.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_RETRY_ON_INTERRUPT_H_
