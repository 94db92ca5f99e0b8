// For its lifetime, the permission bits of files bind the calling thread as
// they bind any user: the effective capabilities by which root passes over
// them are set aside, and taken up again at the end. Others have none.
#ifndef VARNELLE_TESTS_SUPPORT_PERMISSION_BITS_BIND_H_
#define VARNELLE_TESTS_SUPPORT_PERMISSION_BITS_BIND_H_

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace varnelle {

// The capabilities by which root passes over permission bits.
inline constexpr uint32_t kPermissionOverrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH | 1u << CAP_FOWNER;

class PermissionBitsBind {
 public:
  PermissionBitsBind() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct bound[_LINUX_CAPABILITY_U32S_3];
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) bound[i] = saved_[i];
    bound[0].effective &= ~kPermissionOverrides;
    ok_ = ::syscall(SYS_capset, &header_, bound) == 0;
  }
  ~PermissionBitsBind() {
    if (ok_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionBitsBind(const PermissionBitsBind&) = delete;
  PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

  // False when they could not be set aside: a test then proves nothing.
  bool ok() const { return ok_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
  bool ok_ = false;
};

// Takes the overrides from the calling thread for good, for a child process
// that must be bound as any user is. The permitted set goes too, not only
// the effective one as above: access() called by root checks against the
// permitted set. True also for others, who have none to give up.
inline bool DropPermissionOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~kPermissionOverrides;
  data[0].permitted &= ~kPermissionOverrides;
  data[0].inheritable &= ~kPermissionOverrides;
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_PERMISSION_BITS_BIND_H_
