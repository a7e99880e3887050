#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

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

DoorCaller::DoorCaller(const std::filesystem::path& address) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  if (address.native().size() >= sizeof where.sun_path) return;
  std::memcpy(where.sun_path, address.c_str(), address.native().size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

DoorCaller::~DoorCaller() {
  if (connected()) ::close(static_cast<int>(handle_));
}

bool DoorCaller::send(char byte) {
  return connected() && ::send(static_cast<int>(handle_), &byte, 1, MSG_NOSIGNAL) == 1;
}

bool DoorCaller::hungUpWithin(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (connected()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{static_cast<int>(handle_), POLLIN, 0};
    const int ready = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready == 0) return false;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    char buf[16];
    const ssize_t n = ::recv(static_cast<int>(handle_), buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
  return false;
}

}  // namespace nuvelo::testing
