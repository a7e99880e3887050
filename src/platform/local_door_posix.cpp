// The door on POSIX: a stream socket in a folder only this user can enter,
// the other end's user checked on every connection, by both ends.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_platform.h"
#include "platform/local_door.h"
#include "platform/local_door_posix.h"
#include "platform/local_door_wire.h"

namespace nuvelo {

namespace fs = std::filesystem;
namespace door = platform::door;
using door::Clock;

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// The user on the other end of a connected socket: for a listening server,
// the one that called listen().
bool peerIsThisUser(int fd) {
#ifdef SO_PEERCRED
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == ::geteuid();
#else
  uid_t uid = 0;
  gid_t gid = 0;
  return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The socket's name in `place`: the door's name, or a shorter one standing for
// it where the full path would pass the socket address's limit.
std::string leafIn(const fs::path& place, const std::string& name) {
  for (const std::string& leaf : {name, door::shortName(name)})
    if ((place / leaf).native().size() < sizeof(sockaddr_un::sun_path)) return leaf;
  return {};
}

bool addressOf(const fs::path& path, sockaddr_un& address) {
  const std::string& bytes = path.native();
  if (bytes.empty() || bytes.size() >= sizeof address.sun_path) return false;
  address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, bytes.data(), bytes.size());
  return true;
}

// Where a door of `name` opens: the first place that is this user's alone
// and fits the name, the last made when missing.
fs::path serverSocketPath(const std::string& name, FileError* why) {
  const std::vector<fs::path> places = platform::doorPlaces();
  FileError last;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!platform::enterPrivateFolder(places[i], i + 1 == places.size(), &last)) continue;
    const std::string leaf = leafIn(places[i], name);
    if (!leaf.empty()) return places[i] / leaf;
    last = {"bind", places[i] / name, FileErrc::nameNotUsable};
  }
  if (why) *why = last;
  return {};
}

// Connects to the socket at `path` within `deadline`: false when nothing
// listens there.
bool connectTo(const fs::path& path, Clock::time_point deadline, Fd& out) {
  sockaddr_un address{};
  if (!addressOf(path, address)) return false;
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return false;
  for (;;) {
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    // EAGAIN: the door's queue is full for the moment.
    if ((errno != EAGAIN && errno != EINTR) || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  out = std::move(fd);
  return true;
}

// Reads until a line end, `limit` bytes, the other end's close or the deadline.
std::string readLine(int fd, Clock::time_point deadline, std::size_t limit) {
  std::string line;
  while (line.find('\n') == std::string::npos && line.size() < limit) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(door::millisUntil(deadline)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[16];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  return line;
}

bool sendAll(int fd, std::string_view text) {
  // Both words fit a fresh socket's buffer at once; a peer that has gone is no error to die of.
  return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(text.size());
}

}  // namespace

namespace platform {

bool enterPrivateFolder(const fs::path& folder, bool create, FileError* why) {
  bool made = false;
  if (create) {
    if (::mkdir(folder.c_str(), 0700) == 0)
      made = true;
    else if (errno != EEXIST)
      return fail(why, "mkdir", folder, lastError());
  }
  const Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    // A link is refused as ELOOP, or ENOTDIR when O_DIRECTORY is tested first.
    const bool link = errno == ELOOP || errno == ENOTDIR;
    return fail(why, "open", folder, link ? std::error_code(FileErrc::notPrivate) : lastError());
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(why, "stat", folder, lastError());
  // A umask can take bits off the folder just made; it is ours to set.
  if (made && (st.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) == 0) st.st_mode = S_IFDIR | 0700;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700)
    return fail(why, "open", folder, FileErrc::notPrivate);
  return true;
}

std::vector<fs::path> doorPlaces() {
  std::vector<fs::path> places;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    fs::path place = fs::path(runtime).lexically_normal();
    if (!place.has_filename() && place != place.root_path()) place = place.parent_path();  // "/run/user/1000/"
    places.push_back(place);
  }
  const std::string uid = std::to_string(::geteuid());
  for (const fs::path& place : {fs::path("/run/user") / uid, fs::path("/tmp") / ("nuvelo-" + uid)})
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  return places;
}

class PosixDoorServer final : public DoorServer {
 public:
  PosixDoorServer(LocalDoor::Answer answer, std::chrono::milliseconds knockDeadline)
      : answer_(std::move(answer)), knockDeadline_(knockDeadline) {}
  ~PosixDoorServer() override;
  PosixDoorServer(const PosixDoorServer&) = delete;
  PosixDoorServer& operator=(const PosixDoorServer&) = delete;
  bool open(const std::string& name, FileError* why) override;

 private:
  void serve();

  LocalDoor::Answer answer_;
  std::chrono::milliseconds knockDeadline_;
  fs::path socketPath_, lockPath_;
  Fd lock_, listener_, wakeRead_, wakeWrite_;
  struct stat bound_ {};
  std::thread thread_;
};

std::unique_ptr<DoorServer> door::makeDoorServer(LocalDoor::Answer answer, std::chrono::milliseconds knockDeadline) {
  return std::make_unique<PosixDoorServer>(std::move(answer), knockDeadline);
}

bool PosixDoorServer::open(const std::string& name, FileError* why) {
  socketPath_ = serverSocketPath(name, why);
  if (socketPath_.empty()) return false;
  lockPath_ = socketPath_;
  lockPath_ += ".lock";

  // One door of a name at a time: its holder alone may take away what a
  // killed door left. A lock file that a closing door has just taken away
  // locks nothing, so the one held must still be the one of that name.
  FolderLock::NativeHandle handle = FolderLock::kNoHandle;
  FileError lockError;
  if (tryLockFile(lockPath_, handle, lockError) != FolderLock::State::Held) {
    if (why) *why = lockError;
    return false;
  }
  lock_.reset(static_cast<int>(handle));
  struct stat held {};
  struct stat named {};
  if (::fstat(lock_.get(), &held) != 0 || ::lstat(lockPath_.c_str(), &named) != 0 || !sameFile(held, named))
    return fail(why, "lock", lockPath_, FileErrc::heldByAnother);

  sockaddr_un address{};
  addressOf(socketPath_, address);
  listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (listener_.get() < 0) return fail(why, "socket", socketPath_, lastError());
  if (::unlink(socketPath_.c_str()) != 0 && errno != ENOENT) return fail(why, "unlink", socketPath_, lastError());
  if (::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return fail(why, "bind", socketPath_, lastError());
  if (::lstat(socketPath_.c_str(), &bound_) != 0 || ::listen(listener_.get(), SOMAXCONN) != 0)
    return fail(why, "listen", socketPath_, lastError());
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return fail(why, "pipe", socketPath_, lastError());
  wakeRead_.reset(wake[0]);
  wakeWrite_.reset(wake[1]);
  thread_ = std::thread([this] { serve(); });
  return true;
}

PosixDoorServer::~PosixDoorServer() {
  if (thread_.joinable()) {
    const char stop = 0;
    (void)!::write(wakeWrite_.get(), &stop, 1);
    thread_.join();
  }
  // Only what this door made: the socket it bound, the lock file it holds.
  struct stat st {};
  if (bound_.st_ino != 0 && ::lstat(socketPath_.c_str(), &st) == 0 && sameFile(st, bound_))
    ::unlink(socketPath_.c_str());
  struct stat held {};
  if (lock_.get() >= 0 && ::fstat(lock_.get(), &held) == 0 && ::lstat(lockPath_.c_str(), &st) == 0 &&
      sameFile(st, held))
    ::unlink(lockPath_.c_str());
}

void PosixDoorServer::serve() {
  using door::Heard;
  struct Caller {
    Fd fd;
    Clock::time_point deadline;
    std::string words;
  };
  std::vector<Caller> callers;
  std::vector<pollfd> polls;
  for (;;) {
    polls.assign({{wakeRead_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}});
    auto nearest = Clock::time_point::max();
    for (const Caller& c : callers) {
      polls.push_back({c.fd.get(), POLLIN, 0});
      nearest = std::min(nearest, c.deadline);
    }
    const int timeout = callers.empty() ? -1 : static_cast<int>(door::millisUntil(nearest));
    if (::poll(polls.data(), polls.size(), timeout) < 0 && errno != EINTR) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (polls[0].revents != 0) return;

    std::vector<bool> done(callers.size(), false);
    for (std::size_t i = 0; i < callers.size(); ++i) {
      Caller& c = callers[i];
      if (polls[i + 2].revents != 0) {
        char buf[16];
        const ssize_t n = ::recv(c.fd.get(), buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
          c.words.append(buf, static_cast<std::size_t>(n));
          const Heard heard = door::hear(c.words);
          if (heard == Heard::Knock && door::answerOf(answer_)) sendAll(c.fd.get(), door::kRaised);
          done[i] = heard != Heard::Nothing;
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          done[i] = true;
        }
      }
      // Its own deadline, however often it sends a byte.
      if (Clock::now() >= c.deadline) done[i] = true;
    }
    for (std::size_t i = callers.size(); i-- > 0;)
      if (done[i]) callers.erase(callers.begin() + static_cast<std::ptrdiff_t>(i));

    if ((polls[1].revents & POLLIN) == 0) continue;
    for (;;) {
      Fd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (fd.get() < 0) {
        // Out of descriptors: the listener stays ready, so give the callers a moment to go.
        if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        break;
      }
      if (!peerIsThisUser(fd.get())) continue;
      if (callers.size() >= door::kMaxWaiting) callers.erase(callers.begin());
      callers.push_back({std::move(fd), Clock::now() + knockDeadline_, {}});
    }
  }
}

}  // namespace platform

bool knockAndWaitForFront(const std::string& name, std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  if (!door::usableName(name)) return false;
  for (const fs::path& place : platform::doorPlaces()) {
    if (!platform::enterPrivateFolder(place, false, nullptr)) continue;
    const std::string leaf = leafIn(place, name);
    Fd fd;
    if (leaf.empty() || !connectTo(place / leaf, deadline, fd)) continue;
    if (!peerIsThisUser(fd.get())) continue;  // not ours to speak to
    if (!sendAll(fd.get(), door::kRaise)) return false;
    return readLine(fd.get(), deadline, door::kRaised.size() + 1) == door::kRaised;
  }
  return false;
}

fs::path doorAddress(const std::string& name) {
  return door::usableName(name) ? serverSocketPath(name, nullptr) : fs::path();
}

}  // namespace nuvelo
