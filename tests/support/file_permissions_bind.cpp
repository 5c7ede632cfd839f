/*
 * Lowers the calling thread's effective capabilities in the constructor and restores the saved
 * sets in the destructor, so both must run on the same thread. The permitted set is left alone,
 * which is what allows raising them again.
 */
#include "support/file_permissions_bind.hpp"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorin::test {

namespace {

constexpr unsigned bit(int capability) { return 1u << capability; }

// Version 3 of the interface fills two 32-bit halves, hence the array of two; pid 0 means the
// calling thread.
bool get_caps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool set_caps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

FilePermissionsBind::FilePermissionsBind() {
  __user_cap_data_struct data[2]{};
  if (!get_caps(data)) return;
  saved_[0] = data[0].effective;
  saved_[1] = data[1].effective;
  // All three capabilities are numbered below 32, so only the first half changes.
  data[0].effective &= ~(bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH) | bit(CAP_FOWNER));
  changed_ = set_caps(data);
}

FilePermissionsBind::~FilePermissionsBind() {
  if (!changed_) return;
  __user_cap_data_struct data[2]{};
  if (!get_caps(data)) return;
  data[0].effective = saved_[0];
  data[1].effective = saved_[1];
  (void)set_caps(data);
}

}  // namespace vorin::test
