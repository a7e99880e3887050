#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "support/test_platform.h"

extern char** environ;

namespace nuvelo::testing {

bool permissionBitsApply() { return ::geteuid() != 0; }

std::filesystem::path documentsFolderWithHome(const std::filesystem::path& home) {
  ::setenv("HOME", home.c_str(), 1);
  return home / "Documents";
}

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

TestProgramChild::TestProgramChild(const std::string& filter, const char* variable,
                                   const std::filesystem::path& value) {
  std::error_code ec;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) return;
  std::string filterArgument = "--gtest_filter=" + filter;
  std::string setting = std::string(variable) + "=" + value.string();
  // Everything is made before the fork: the child only redirects and runs.
  std::vector<char*> env{setting.data()};
  // Without GoogleTest's sharding variables, which could leave the child's case out.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("GTEST_TOTAL_SHARDS=") && !entry.starts_with("GTEST_SHARD_INDEX=")) env.push_back(*e);
  }
  env.push_back(nullptr);
  char* argv[] = {self.data(), filterArgument.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) return;
  if (pid == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execve(self.c_str(), argv, env.data());
    ::_exit(127);
  }
  process_ = pid;
  started_ = true;
}

void TestProgramChild::end() {
  if (!started_) return;
  ::kill(static_cast<pid_t>(process_), SIGKILL);
  ::waitpid(static_cast<pid_t>(process_), nullptr, 0);
  started_ = false;
}

std::optional<std::filesystem::path> environmentPath(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return std::nullopt;
  return std::filesystem::path(value);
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
