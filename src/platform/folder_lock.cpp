#include "platform/folder_lock.h"

#include <thread>
#include <utility>

#include "platform/file_platform.h"

namespace nuvelo {

FolderLock::FolderLock(std::filesystem::path folder, std::chrono::milliseconds wait) : folder_(std::move(folder)) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kPoll = std::chrono::milliseconds(50);
  const auto deadline = Clock::now() + wait;
  const std::filesystem::path file = folder_ / kFileName;
  for (;;) {
    state_ = platform::tryLockFile(file, handle_, error_);
    const auto now = Clock::now();
    if (state_ != State::Busy || now >= deadline) break;
    std::this_thread::sleep_for(std::min<Clock::duration>(kPoll, deadline - now));
  }
  if (held()) error_ = {};
}

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)),
      state_(other.state_),
      error_(std::move(other.error_)),
      handle_(std::exchange(other.handle_, kNoHandle)) {
  other.state_ = State::Unavailable;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    folder_ = std::move(other.folder_);
    state_ = std::exchange(other.state_, State::Unavailable);
    error_ = std::move(other.error_);
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

void FolderLock::release() {
  if (handle_ != kNoHandle) platform::unlockFile(std::exchange(handle_, kNoHandle));
  if (state_ == State::Held) state_ = State::Unavailable;
}

}  // namespace nuvelo
