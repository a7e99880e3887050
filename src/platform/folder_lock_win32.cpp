// The folder lock with LockFileEx on .nuvelo.lock. The lock belongs to the
// handle, so a second open in this process is refused like another process,
// and Windows lets go when the handle is closed or the process ends. The file
// is opened without FILE_SHARE_DELETE: while it is held nobody can delete or
// rename it, so no other lock file can take its place.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/file_platform.h"
#include "platform/file_platform_win32.h"

namespace nuvelo::platform {
namespace {

// The first byte; the file itself stays empty.
constexpr DWORD kLockedBytes = 1;

bool isPlainDiskFile(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) != 0 &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

}  // namespace

FolderLock::State tryLockFolder(const std::filesystem::path& folder, FolderLock::Handles& handles, FileError& error) {
  const std::filesystem::path file = folder / FolderLock::kFileName;
  // A link in the lock file's place is opened as itself and refused, as a
  // folder or device is. The handle is not inherited by programs started.
  const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    error = {"open", file, folder ? std::error_code(FileErrc::notRegularFile) : win32Error(code)};
    return FolderLock::State::Unavailable;
  }
  if (!isPlainDiskFile(h)) {
    ::CloseHandle(h);
    error = {"open", file, FileErrc::notRegularFile};
    return FolderLock::State::Unavailable;
  }
  OVERLAPPED at{};
  if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, kLockedBytes, 0, &at) == 0) {
    const DWORD code = ::GetLastError();
    const bool busy = code == ERROR_LOCK_VIOLATION || code == ERROR_SHARING_VIOLATION || code == ERROR_IO_PENDING;
    error = {"lock", file, busy ? std::error_code(FileErrc::heldByAnother) : win32Error(code)};
    ::CloseHandle(h);
    return busy ? FolderLock::State::Busy : FolderLock::State::Unavailable;
  }
  handles.guard = reinterpret_cast<FolderLock::NativeHandle>(h);
  return FolderLock::State::Held;
}

void unlockFolder(const FolderLock::Handles& handles) {
  if (handles.guard == FolderLock::kNoHandle) return;
  const auto h = reinterpret_cast<HANDLE>(handles.guard);
  OVERLAPPED at{};
  ::UnlockFileEx(h, 0, kLockedBytes, 0, &at);
  ::CloseHandle(h);
}

}  // namespace nuvelo::platform
