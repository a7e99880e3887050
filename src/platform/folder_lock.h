#pragma once
// One writer per diary folder: an exclusive lock on <folder>/.nuvelo.lock, held
// for the object's lifetime. The kernel releases it when the process ends, so
// a crash never leaves the folder locked.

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
    Unavailable,  // no lock can be had: read-only folder, file system without locks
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

 private:
  void release();

  std::filesystem::path folder_;
  State state_ = State::Unavailable;
  FileError error_;
  NativeHandle handle_ = kNoHandle;
};

}  // namespace nuvelo
