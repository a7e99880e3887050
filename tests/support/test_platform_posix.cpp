#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include "support/test_platform.h"

extern char** environ;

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

TestProgramChild::TestProgramChild(const std::string& filter, const char* variable,
                                   const std::filesystem::path& value) {
  std::error_code ec;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) return;
  std::string filterArgument = "--gtest_filter=" + filter;
  std::string setting = std::string(variable) + "=" + value.string();
  // Everything is made before the fork: the child only redirects and runs.
  std::vector<char*> env{setting.data()};
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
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

}  // namespace nuvelo::testing
