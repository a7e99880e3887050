#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_platform.h"

namespace nuvelo::platform {
namespace {

using State = FolderLock::State;

std::error_code lastError() { return {errno, std::generic_category()}; }

// flock: the lock belongs to the open file description, so a second open in
// this process is refused like another process, and it ends with the last
// descriptor (O_CLOEXEC keeps it from programs this one starts). On any
// outcome but Held the descriptor is closed.
State lockDescriptor(int fd, const std::filesystem::path& path, FileError& error) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return State::Held;
  const bool busy = errno == EWOULDBLOCK;
  error = {"lock", path, busy ? std::error_code(FileErrc::heldByAnother) : lastError()};
  ::close(fd);
  return busy ? State::Busy : State::Unavailable;
}

// A lock file made by root in a user's folder (an import run with sudo) goes
// to the folder's owner, or the user's own diary could never open it again.
void giveToFolderOwner(int fd, int dir) {
  struct stat st {};
  if (::geteuid() == 0 && ::fstat(dir, &st) == 0) (void)::fchown(fd, st.st_uid, st.st_gid);
}

// The lock file, opened relative to the folder's descriptor: never through a
// link, never anything but a regular file, and at any length of the folder's path.
State lockTheFile(int dir, const std::filesystem::path& folder, int& fd, FileError& error) {
  const std::filesystem::path file = folder / FolderLock::kFileName;
  constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  fd = ::openat(dir, FolderLock::kFileName, kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = ::openat(dir, FolderLock::kFileName, kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0)
      giveToFolderOwner(fd, dir);
    else if (errno == EEXIST)
      fd = ::openat(dir, FolderLock::kFileName, kFlags);  // another process made it first
  }
  if (fd < 0) {
    error = {"open", file, lastError()};
    return State::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    error = {"open", file, FileErrc::notRegularFile};
    return State::Unavailable;
  }
  const State state = lockDescriptor(fd, file, error);
  if (state != State::Held) fd = -1;
  return state;
}

}  // namespace

State tryLockFolder(const std::filesystem::path& folder, FolderLock::Handles& handles, FileError& error) {
  // The folder itself: nothing can take its place under an open descriptor,
  // and a read-only folder opens as well as any.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (dir < 0) {
    error = {"open", folder, lastError()};
    return State::Unavailable;
  }
  if (::flock(dir, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      error = {"lock", folder, FileErrc::heldByAnother};
      ::close(dir);
      return State::Busy;
    }
    // Some file systems (NFS among them) lock only what is open for writing:
    // there the lock file guards alone, as it must be had to write anyway.
    const FileError folderError{"lock", folder, lastError()};
    int file = -1;
    const State state = lockTheFile(dir, folder, file, error);
    ::close(dir);
    if (state == State::Unavailable) error = folderError;
    if (state != State::Held) return state;
    handles = {file, FolderLock::kNoHandle};
    return State::Held;
  }
  // Where the lock file cannot be had (a read-only folder, something else in
  // its place), the folder's lock guards alone; one held by an earlier build
  // is another writer.
  int file = -1;
  FileError fileError;
  if (lockTheFile(dir, folder, file, fileError) == State::Busy) {
    ::close(dir);
    error = fileError;
    return State::Busy;
  }
  handles = {dir, file >= 0 ? file : FolderLock::kNoHandle};
  return State::Held;
}

void unlockFolder(const FolderLock::Handles& handles) {
  for (const FolderLock::NativeHandle h : {handles.file, handles.guard})
    if (h != FolderLock::kNoHandle) ::close(static_cast<int>(h));
}

}  // namespace nuvelo::platform
