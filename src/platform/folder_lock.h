#pragma once
// One writer per diary folder: an exclusive lock held for the object's
// lifetime. The kernel releases it when the process ends, so a crash never
// leaves the folder locked.
//
// What is locked can never be swapped out from under its holder. On POSIX that
// is the folder itself (flock on its own descriptor, which a read-only folder
// gives too); <folder>/.nuvelo.lock is locked as well where it can be had, for
// earlier builds of the diary and nuvelo-ledger, which lock only that file. On
// Windows it is .nuvelo.lock, held open so that it can be neither deleted nor
// renamed while held.

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/file_error.h"

namespace nuvelo {

class FolderLock {
 public:
  enum class State {
    Held,         // this object holds the folder
    Busy,         // another process (or another FolderLock) holds it
    Unavailable,  // no lock can be had: the folder cannot be opened, a file system without locks
  };
  static constexpr const char* kFileName = ".nuvelo.lock";

  // Tries to take the lock; while another holds it, tries again for up to `wait`.
  explicit FolderLock(std::filesystem::path folder, std::chrono::milliseconds wait = {});
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  const std::filesystem::path& folder() const { return folder_; }
  // Why the lock is Busy or Unavailable.
  const FileError& error() const { return error_; }

  using NativeHandle = std::intptr_t;  // a descriptor, or a Win32 HANDLE
  static constexpr NativeHandle kNoHandle = -1;
  // What a held lock keeps open: the guard that makes it, and the lock file
  // where that is a second lock.
  struct Handles {
    NativeHandle guard = kNoHandle;
    NativeHandle file = kNoHandle;
  };

 private:
  void release();

  std::filesystem::path folder_;
  State state_ = State::Unavailable;
  FileError error_;
  Handles handles_;
};

}  // namespace nuvelo
