// ｼｽﾃﾑ情報 on systems without the Windows registry: the first desktop
// system-information program found on PATH.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/sysinfo.h"

extern char** environ;

namespace nuvelo {

std::optional<std::filesystem::path> findOnPath(const std::string& program, std::string_view pathList) {
  if (program.empty() || program.find('/') != std::string::npos) return std::nullopt;
  std::size_t begin = 0;
  while (begin <= pathList.size()) {
    std::size_t end = pathList.find(':', begin);
    if (end == std::string_view::npos) end = pathList.size();
    const std::filesystem::path folder(std::string(pathList.substr(begin, end - begin)));
    begin = end + 1;
    if (folder.empty() || !folder.is_absolute()) continue;
    const std::filesystem::path candidate = folder / program;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

bool startDetached(const std::filesystem::path& program) {
  // Everything the children need is made before fork: after it only
  // async-signal-safe calls are allowed.
  const std::string file = program.string();
  char* const argv[] = {const_cast<char*>(file.c_str()), nullptr};
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;

  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // The middle child exits at once, so the tool is re-parented and the diary
    // has nothing to reap later. A failed exec writes its errno to the pipe; a
    // successful one closes the pipe unwritten.
    ::close(report[0]);
    ::setsid();
    const pid_t tool = ::fork();
    if (tool == 0) {
      ::execve(file.c_str(), argv, environ);
      const int err = errno;
      [[maybe_unused]] const auto n = ::write(report[1], &err, sizeof err);
      ::_exit(127);
    }
    if (tool < 0) {
      const int err = errno;
      [[maybe_unused]] const auto n = ::write(report[1], &err, sizeof err);
    }
    ::_exit(0);
  }

  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n = 0;
  do {
    n = ::read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  return n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SysInfoSystem hostSysInfoSystem() {
  SysInfoSystem s;
  s.find = [](const std::string& program) {
    const char* path = std::getenv("PATH");
    return findOnPath(program, path ? std::string_view(path) : std::string_view());
  };
  s.start = [](const std::filesystem::path& program) { return startDetached(program); };
  return s;
}

}  // namespace nuvelo

#endif
