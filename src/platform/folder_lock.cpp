#include "platform/folder_lock.h"

#include <thread>
#include <utility>

#include "platform/file_platform.h"

namespace nuvelo {

FolderLock::FolderLock(std::filesystem::path folder, std::chrono::milliseconds wait) : folder_(std::move(folder)) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kPoll = std::chrono::milliseconds(50);
  const auto deadline = Clock::now() + wait;
  for (;;) {
    state_ = platform::tryLockFolder(folder_, handles_, error_);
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
      handles_(std::exchange(other.handles_, Handles{})) {
  other.state_ = State::Unavailable;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    folder_ = std::move(other.folder_);
    state_ = std::exchange(other.state_, State::Unavailable);
    error_ = std::move(other.error_);
    handles_ = std::exchange(other.handles_, Handles{});
  }
  return *this;
}

void FolderLock::release() {
  platform::unlockFolder(std::exchange(handles_, Handles{}));
  if (state_ == State::Held) state_ = State::Unavailable;
}

}  // namespace nuvelo
