#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/local_door.h"

namespace nuvelo::ui {

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";
// How long the door waits for a knock's words once it has let the caller in.
constexpr int kKnockWordsMs = 1000;

bool addressOf(const QString& path, sockaddr_un& address) {
  const QByteArray bytes = QFile::encodeName(path);
  if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

// Reads up to the first line end, or until the deadline; what came.
std::string readLine(int fd, int waitMs) {
  std::string line;
  while (line.find('\n') == std::string::npos && line.size() < 64) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) break;
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  return line;
}

bool writeAll(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::send(fd, text, left, MSG_NOSIGNAL);
    if (n <= 0) return false;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

QString doorPath(const QString& name) { return QDir::tempPath() + QLatin1Char('/') + name; }

LocalDoor::LocalDoor(std::function<bool()> answer, QObject* parent) : QObject(parent), answer_(std::move(answer)) {}

LocalDoor::~LocalDoor() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(QFile::encodeName(path_).constData());
}

bool LocalDoor::open(const QString& name) {
  sockaddr_un address{};
  path_ = doorPath(name);
  if (!addressOf(path_, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // For this user only, from the moment the socket exists.
  const mode_t old = ::umask(0077);
  int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  if (bound != 0 && errno == EADDRINUSE) {
    ::unlink(address.sun_path);
    bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  }
  ::umask(old);
  if (bound != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { admit(); });
  return true;
}

void LocalDoor::admit() {
  for (;;) {
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const Fd guard(client);
    if (readLine(client, kKnockWordsMs) != kRaise) continue;
    if (answer_ && answer_()) writeAll(client, kRaised);
  }
}

bool knockAndWaitForFront(const QString& name, std::chrono::milliseconds wait) {
  sockaddr_un address{};
  if (!addressOf(doorPath(name), address)) return false;
  const Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) return false;
  if (!writeAll(fd.get(), kRaise)) return false;
  return readLine(fd.get(), static_cast<int>(wait.count())) == kRaised;
}

}  // namespace nuvelo::ui
