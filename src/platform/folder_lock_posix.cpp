#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_platform.h"

namespace nuvelo::platform {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// A lock file made by root in a user's folder (an import run with sudo) goes
// to the folder's owner, or the user's own diary could never open it again.
void giveToFolderOwner(int fd, const std::filesystem::path& file) {
  struct stat dir {};
  if (::geteuid() == 0 && ::stat(file.parent_path().c_str(), &dir) == 0) (void)::fchown(fd, dir.st_uid, dir.st_gid);
}

}  // namespace

// flock: the lock belongs to the open file description, so a second open in
// this process is refused like another process, and it ends with the last
// descriptor (O_CLOEXEC keeps it from programs this one starts).
FolderLock::State tryLockFile(const std::filesystem::path& file, FolderLock::NativeHandle& handle, FileError& error) {
  constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(file.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0)
      giveToFolderOwner(fd, file);
    else if (errno == EEXIST)
      fd = ::open(file.c_str(), kFlags);  // another process made it first
  }
  if (fd < 0) {
    error = {"open", file, lastError()};
    return FolderLock::State::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = {"open", file, FileErrc::notRegularFile};
    return FolderLock::State::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    error = {"lock", file, busy ? std::error_code(FileErrc::heldByAnother) : lastError()};
    ::close(fd);
    return busy ? FolderLock::State::Busy : FolderLock::State::Unavailable;
  }
  handle = fd;
  return FolderLock::State::Held;
}

void unlockFile(FolderLock::NativeHandle handle) { ::close(static_cast<int>(handle)); }

}  // namespace nuvelo::platform
