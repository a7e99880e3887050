// The door on Windows: a named pipe whose name carries this user's SID and
// whose security descriptor lets in this user alone, the other end's user
// checked on every connection, by both ends. Served with overlapped I/O, so
// that one wait covers every caller, their deadlines and the stop.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_platform_win32.h"
#include "platform/local_door.h"
#include "platform/local_door_wire.h"

namespace nuvelo {

namespace fs = std::filesystem;
namespace door = platform::door;
using door::Clock;

namespace {

// Names up to this many characters, "\\.\pipe\" included.
constexpr std::size_t kPipeNameLimit = 256;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void reset(HANDLE h = nullptr) {
    if (h_) ::CloseHandle(h_);
    h_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
  }

 private:
  HANDLE h_ = nullptr;
};

// The user a process runs as (a TOKEN_USER), empty when it cannot be told.
std::vector<BYTE> userOf(HANDLE process) {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &raw)) return {};
  const Handle token(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};
  return user;
}

PSID sidOf(std::vector<BYTE>& user) { return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid; }

bool processIsUser(ULONG pid, std::vector<BYTE>& user) {
  const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process || user.empty()) return false;
  std::vector<BYTE> theirs = userOf(process.get());
  return !theirs.empty() && ::EqualSid(sidOf(theirs), sidOf(user)) != 0;
}

std::wstring sidText(std::vector<BYTE>& user) {
  LPWSTR text = nullptr;
  if (user.empty() || !::ConvertSidToStringSidW(sidOf(user), &text)) return {};
  std::wstring out(text);
  ::LocalFree(text);
  return out;
}

// "\\.\pipe\<name>-<this user's SID>", with a shorter name standing for the
// door's where the whole would pass the limit.
std::wstring pipeName(const std::string& name, std::vector<BYTE>& user) {
  const std::wstring sid = sidText(user);
  if (!door::usableName(name) || sid.empty()) return {};
  for (const std::string& leaf : {name, door::shortName(name)}) {
    std::wstring full = L"\\\\.\\pipe\\" + std::wstring(leaf.begin(), leaf.end()) + L"-" + sid;
    if (full.size() <= kPipeNameLimit) return full;
  }
  return {};
}

// A security descriptor whose one entry grants this user everything and whose
// absent others get nothing.
class OnlyThisUser {
 public:
  explicit OnlyThisUser(std::vector<BYTE> user) : user_(std::move(user)) {
    if (user_.empty()) return;
    const PSID sid = sidOf(user_);
    const DWORD size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + ::GetLengthSid(sid);
    acl_.resize(size);
    auto* acl = reinterpret_cast<PACL>(acl_.data());
    made_ = ::InitializeAcl(acl, size, ACL_REVISION) &&
            ::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
            ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
            ::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE);
    attributes_ = {sizeof attributes_, &descriptor_, FALSE};
  }
  OnlyThisUser(const OnlyThisUser&) = delete;
  OnlyThisUser& operator=(const OnlyThisUser&) = delete;

  bool made() const { return made_; }
  SECURITY_ATTRIBUTES* attributes() { return &attributes_; }
  std::vector<BYTE>& user() { return user_; }

 private:
  std::vector<BYTE> user_;
  std::vector<BYTE> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
  bool made_ = false;
};

// Whether a pipe of this name is there already, whoever made it: one that
// opens, one whose instances are all taken, one that is not ours to open.
// FILE_FLAG_FIRST_PIPE_INSTANCE says so as well, but Wine lets the second in.
bool pipeIsThere(const std::wstring& name) {
  const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    ::CloseHandle(h);
    return true;
  }
  const DWORD code = ::GetLastError();
  return code == ERROR_PIPE_BUSY || code == ERROR_ACCESS_DENIED;
}

DWORD waitMillis(Clock::time_point deadline) { return static_cast<DWORD>(door::millisUntil(deadline)); }

// Waits for `overlapped` until `deadline`, calling the I/O off when it passes;
// the bytes moved, or -1.
long long finish(HANDLE pipe, OVERLAPPED& overlapped, Clock::time_point deadline) {
  DWORD n = 0;
  if (::WaitForSingleObject(overlapped.hEvent, waitMillis(deadline)) != WAIT_OBJECT_0) {
    ::CancelIoEx(pipe, &overlapped);
    ::GetOverlappedResult(pipe, &overlapped, &n, TRUE);
    return -1;
  }
  return ::GetOverlappedResult(pipe, &overlapped, &n, FALSE) ? static_cast<long long>(n) : -1;
}

bool writeWithin(HANDLE pipe, std::string_view text, Clock::time_point deadline) {
  const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  if (!event) return false;
  if (!::WriteFile(pipe, text.data(), static_cast<DWORD>(text.size()), nullptr, &overlapped) &&
      ::GetLastError() != ERROR_IO_PENDING)
    return false;
  return finish(pipe, overlapped, deadline) == static_cast<long long>(text.size());
}

std::string readLineWithin(HANDLE pipe, Clock::time_point deadline, std::size_t limit) {
  std::string line;
  const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event) return line;
  while (line.find('\n') == std::string::npos && line.size() < limit) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    ::ResetEvent(event.get());
    char buf[16];
    if (!::ReadFile(pipe, buf, sizeof buf, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING) break;
    const long long n = finish(pipe, overlapped, deadline);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  return line;
}

// One instance of the pipe: first waiting for a caller, then reading its words.
struct Instance {
  Handle pipe;
  Handle event{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  OVERLAPPED overlapped{};
  bool pending = false;  // an I/O on `overlapped` is under way
  char buffer[16]{};
  std::string words;
  Clock::time_point deadline;
  bool answered = false;

  explicit Instance(HANDLE h) : pipe(h) {}
  ~Instance() {
    // The I/O must be over before its buffer and OVERLAPPED go.
    if (!pending) return;
    DWORD n = 0;
    ::CancelIoEx(pipe.get(), &overlapped);
    ::GetOverlappedResult(pipe.get(), &overlapped, &n, TRUE);
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  bool signalled() const { return ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0; }
  void restart() {
    ::ResetEvent(event.get());
    overlapped = {};
    overlapped.hEvent = event.get();
  }
  bool listen() {
    restart();
    if (::ConnectNamedPipe(pipe.get(), &overlapped)) return ::SetEvent(event.get()) != 0;
    switch (::GetLastError()) {
      case ERROR_IO_PENDING:
        pending = true;
        return true;
      case ERROR_PIPE_CONNECTED:  // came between the instance and the wait
        return ::SetEvent(event.get()) != 0;
      default:
        return false;
    }
  }
  bool read() {
    restart();
    if (!::ReadFile(pipe.get(), buffer, sizeof buffer, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING)
      return false;
    pending = true;  // a read done at once signals the event all the same
    return true;
  }
  // The bytes the finished I/O moved, or -1 when it failed.
  long long result() {
    DWORD n = 0;
    const bool ok = !pending || ::GetOverlappedResult(pipe.get(), &overlapped, &n, FALSE);
    pending = false;
    return ok ? static_cast<long long>(n) : -1;
  }
};

}  // namespace

namespace platform {

class Win32DoorServer final : public DoorServer {
 public:
  Win32DoorServer(LocalDoor::Answer answer, std::chrono::milliseconds knockDeadline)
      : answer_(std::move(answer)), knockDeadline_(knockDeadline) {}
  ~Win32DoorServer() override {
    if (thread_.joinable()) {
      ::SetEvent(stop_.get());
      thread_.join();
    }
  }
  Win32DoorServer(const Win32DoorServer&) = delete;
  Win32DoorServer& operator=(const Win32DoorServer&) = delete;
  bool open(const std::string& name, FileError* why) override;

 private:
  std::unique_ptr<Instance> makeInstance(bool first);
  void admit();
  void hear(Instance& caller);
  void serve();

  LocalDoor::Answer answer_;
  std::chrono::milliseconds knockDeadline_;
  std::wstring name_;
  OnlyThisUser security_{userOf(::GetCurrentProcess())};
  Handle stop_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::unique_ptr<Instance> listening_;
  std::vector<std::unique_ptr<Instance>> callers_;
  std::thread thread_;
};

std::unique_ptr<DoorServer> door::makeDoorServer(LocalDoor::Answer answer, std::chrono::milliseconds knockDeadline) {
  return std::make_unique<Win32DoorServer>(std::move(answer), knockDeadline);
}

bool Win32DoorServer::open(const std::string& name, FileError* why) {
  name_ = pipeName(name, security_.user());
  if (name_.empty()) return fail(why, "open", name, FileErrc::nameNotUsable);
  if (!security_.made() || !stop_) return fail(why, "open", name_, lastWin32Error());
  // The first instance, or none: a pipe of this name that is already there,
  // whoever made it, is not this door.
  if (pipeIsThere(name_)) return fail(why, "open", name_, FileErrc::heldByAnother);
  listening_ = makeInstance(true);
  if (!listening_) {
    const DWORD code = ::GetLastError();
    const bool taken = code == ERROR_ACCESS_DENIED || code == ERROR_PIPE_BUSY;
    return fail(why, "open", name_, taken ? std::error_code(FileErrc::heldByAnother) : win32Error(code));
  }
  if (!listening_->listen()) return fail(why, "listen", name_, lastWin32Error());
  thread_ = std::thread([this] { serve(); });
  return true;
}

std::unique_ptr<Instance> Win32DoorServer::makeInstance(bool first) {
  const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  const DWORD pipeMode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
  const HANDLE h = ::CreateNamedPipeW(name_.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES, 64, 64, 0,
                                      security_.attributes());
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  auto instance = std::make_unique<Instance>(h);
  if (!instance->event) return nullptr;
  return instance;
}

void Win32DoorServer::admit() {
  std::unique_ptr<Instance> caller = std::move(listening_);
  if (caller->result() < 0) return;
  ULONG pid = 0;
  // Closing the instance hangs up on a caller of another user.
  if (!::GetNamedPipeClientProcessId(caller->pipe.get(), &pid) || !processIsUser(pid, security_.user())) return;
  if (callers_.size() >= door::kMaxWaiting) callers_.erase(callers_.begin());
  caller->deadline = Clock::now() + knockDeadline_;
  if (caller->read()) callers_.push_back(std::move(caller));
}

// A read of `caller`'s has finished; its deadline is cleared when it is done with.
void Win32DoorServer::hear(Instance& caller) {
  using door::Heard;
  const long long n = caller.result();
  if (n < 0) {  // hung up, or broken
    caller.deadline = {};
    return;
  }
  // After the answer, what the caller says is only waited through: closing
  // before it has read the answer would take the answer away.
  if (!caller.answered) {
    caller.words.append(caller.buffer, static_cast<std::size_t>(n));
    const Heard heard = door::hear(caller.words);
    if (heard == Heard::Wrong) {
      caller.deadline = {};
      return;
    }
    if (heard == Heard::Knock) {
      caller.answered = true;
      const bool raised = door::answerOf(answer_);
      caller.deadline = Clock::now() + knockDeadline_;
      if (!raised || !writeWithin(caller.pipe.get(), door::kRaised, caller.deadline)) {
        caller.deadline = {};
        return;
      }
    }
  }
  if (!caller.read()) caller.deadline = {};
}

void Win32DoorServer::serve() {
  constexpr DWORD kRetryMs = 100;  // when no new instance could be made
  for (;;) {
    if (!listening_) {
      listening_ = makeInstance(false);
      if (listening_ && !listening_->listen()) listening_.reset();
    }
    std::vector<HANDLE> waits{stop_.get()};
    if (listening_) waits.push_back(listening_->event.get());
    auto nearest = Clock::time_point::max();
    for (const auto& c : callers_) {
      waits.push_back(c->event.get());
      nearest = std::min(nearest, c->deadline);
    }
    DWORD timeout = callers_.empty() ? INFINITE : waitMillis(nearest);
    if (!listening_) timeout = std::min(timeout, kRetryMs);
    const DWORD woke = ::WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, timeout);
    if (woke == WAIT_OBJECT_0) return;
    if (woke == WAIT_FAILED) ::Sleep(10);

    for (auto& c : callers_)
      if (c->signalled()) hear(*c);
    // Its own deadline, however often it sends a byte.
    const auto now = Clock::now();
    std::erase_if(callers_, [now](const std::unique_ptr<Instance>& c) { return now >= c->deadline; });
    if (listening_ && listening_->signalled()) admit();
  }
}

}  // namespace platform

bool knockAndWaitForFront(const std::string& name, std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  std::vector<BYTE> user = userOf(::GetCurrentProcess());
  const std::wstring pipe = pipeName(name, user);
  if (pipe.empty()) return false;
  Handle h;
  // Between one caller's hang-up and the next listening instance the name can
  // be briefly gone (seen under Wine): a missing pipe is tried again for a
  // moment before the door counts as not there.
  const auto missingUntil = std::min(deadline, Clock::now() + std::chrono::milliseconds(250));
  for (;;) {
    // Identification only: a server may tell who knocks, never act as them.
    h.reset(::CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (h) break;
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND && Clock::now() < missingUntil) {
      ::Sleep(10);
      continue;
    }
    if (code != ERROR_PIPE_BUSY || Clock::now() >= deadline) return false;
    ::WaitNamedPipeW(pipe.c_str(), std::clamp<DWORD>(waitMillis(deadline), 1, 50));
  }
  ULONG pid = 0;
  if (!::GetNamedPipeServerProcessId(h.get(), &pid) || !processIsUser(pid, user)) return false;
  if (!writeWithin(h.get(), door::kRaise, deadline)) return false;
  return readLineWithin(h.get(), deadline, door::kRaised.size() + 1) == door::kRaised;
}

fs::path doorAddress(const std::string& name) {
  std::vector<BYTE> user = userOf(::GetCurrentProcess());
  return pipeName(name, user);
}

}  // namespace nuvelo
