#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/file_platform.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// Opens `path` for reading only when it is a regular file. A FIFO, socket or
// device is never opened (a device may act on an open), and the file type is
// checked again on the opened file in case it was swapped in between; the
// open does not block either way.
int openRegularFile(const fs::path& path, FileError* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(why, "open", path, lastError()), -1;
  if (!S_ISREG(st.st_mode)) return fail(why, "open", path, FileErrc::notRegularFile), -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(why, "open", path, lastError()), -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(why, "open", path, FileErrc::notRegularFile), -1;
  }
  return fd;
}

}  // namespace

std::optional<std::string> readFilePrefix(const fs::path& path, std::size_t limit, FileError* why) {
  const int fd = openRegularFile(path, why);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  ::fstat(fd, &st);
  std::string out;
  out.reserve(std::min(static_cast<std::size_t>(st.st_size), limit));
  char buf[65536];
  while (out.size() < limit) {
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(why, "read", path, lastError());
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t modeForNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

namespace {

// The replacement takes the old file's owner and group where this process may
// give them (root, or a group it belongs to), then its mode: chown clears the
// set-id bits, so the mode comes last.
bool failedWith(FileError& error, const char* operation, const fs::path& path) {
  error = {operation, path, lastError()};
  return false;
}

bool keepOwnerAndMode(int fd, const struct stat& old, FileError& error, const fs::path& tmp) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return failedWith(error, "stat", tmp);
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      if (errno != EPERM) return failedWith(error, "chown", tmp);
      if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
        return failedWith(error, "chown", tmp);
    }
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) return failedWith(error, "chmod", tmp);
  return true;
}

}  // namespace

namespace platform {

bool replaceFile(const fs::path& path, const std::string& bytes, FileError* why, fs::path* renamedIn) {
  // A link stays a link: the target is replaced, from a temporary file beside it.
  std::error_code ec;
  const fs::path target = platform::finalTarget(path, ec);
  if (ec) return fail(why, "open", path, ec);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return fail(why, "open", target, lastError());
  if (exists && !S_ISREG(old.st_mode)) return fail(why, "open", target, FileErrc::notRegularFile);
  // The rename would replace a file that may not be written, read-only or not ours.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return fail(why, "write", target, lastError());

  std::string name = target.string() + std::string(platform::kTemporaryMark) + "XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return fail(why, "create", name, lastError());
  const fs::path tmp(name);

  // The first step that fails names the error; the temporary file then goes.
  FileError error;
  const auto failed = [&](const char* operation, const fs::path& p) {
    error = {operation, p, lastError()};
    return true;
  };
  bool bad = exists ? !keepOwnerAndMode(fd, old, error, tmp)
                    : ::fchmod(fd, modeForNewFile()) != 0 && failed("chmod", tmp);  // mkstemp creates 0600
  bad = bad || (!writeAll(fd, bytes) && failed("write", tmp));
  bad = bad || (::fsync(fd) != 0 && failed("flush", tmp));
  bad = (::close(fd) != 0 && !bad && failed("close", tmp)) || bad;
  bad = bad || (::rename(tmp.c_str(), target.c_str()) != 0 && failed("rename", target));
  if (bad) {
    ::unlink(tmp.c_str());
    return fail(why, error.operation, error.path, error.code);
  }
  // The rename itself is durable once its folder is flushed.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (renamedIn)
    *renamedIn = dir;
  else
    flushFolder(dir);
  return true;
}

void flushFolder(const fs::path& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace platform

bool ensureFileExists(const fs::path& path, FileError* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) || fail(why, "open", path, FileErrc::notRegularFile);
  if (errno != ENOENT) return fail(why, "open", path, lastError());
  // No O_EXCL: a link whose target is missing gets that target created, as a
  // save through the link would.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return fail(why, "create", path, lastError());
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (::close(fd) != 0 && regular) return fail(why, "create", path, lastError());
  return regular || fail(why, "create", path, FileErrc::notRegularFile);
}

}  // namespace nuvelo
