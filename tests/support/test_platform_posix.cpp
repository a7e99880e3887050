#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "support/test_platform.h"

namespace nuvelo::testing {

bool permissionBitsApply() { return ::geteuid() != 0; }

bool withFileSizeLimit(std::uintmax_t bytes, const std::function<void()>& body) {
  struct rlimit old {};
  if (::getrlimit(RLIMIT_FSIZE, &old) != 0) return false;
  struct rlimit small = old;
  small.rlim_cur = static_cast<rlim_t>(bytes);
  // The write then fails with EFBIG instead of the signal ending the process.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
    std::signal(SIGXFSZ, oldHandler);
    return false;
  }
  body();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  return true;
}

}  // namespace nuvelo::testing
