#pragma once
// What another local user (uid and gid 65534) can leave where this user's
// program looks: a socket that answers every caller, a link or a folder, made
// by a child process that has become that user. Needs root to become them.

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace nuvelo::testing {

inline constexpr uid_t kOtherUid = 65534;
// A child's exit status when it could not become the other user.
inline constexpr int kCannotBecomeOther = 77;

inline bool becomeOtherUser() { return ::setgid(kOtherUid) == 0 && ::setuid(kOtherUid) == 0; }

class OtherUsersThing {
 public:
  enum class Kind { AnsweringSocket, Link, Folder };
  struct Plan {
    Kind kind;
    std::filesystem::path path;
    std::optional<std::filesystem::path> ownFolder;  // made first, theirs, mode 0700
    std::filesystem::path linkTarget;                // where a link leads
    // A socket bound while still this user, where the other cannot enter;
    // it listens, and so answers, as the other.
    bool bindAsThisUser = false;
  };

  // An answering socket is served, saying "raised" to every caller, until heard().
  explicit OtherUsersThing(const Plan& plan) {
    int ready[2], heard[2];
    if (::pipe(ready) != 0 || ::pipe(heard) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(heard[0]);
      ::_exit(make(plan, ready[1], heard[1]));
    }
    ::close(ready[1]);
    ::close(heard[1]);
    heard_ = heard[0];
    char r = 0;
    made_ = ::read(ready[0], &r, 1) == 1;
    ::close(ready[0]);
    if (!made_) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
  }
  ~OtherUsersThing() {
    end();
    if (heard_ >= 0) ::close(heard_);
  }
  OtherUsersThing(const OtherUsersThing&) = delete;
  OtherUsersThing& operator=(const OtherUsersThing&) = delete;

  bool made() const { return made_; }
  // The child's exit status when nothing was made: kCannotBecomeOther, or which step failed.
  int status() const { return status_; }
  // Ends the child; what its socket heard of a knock.
  std::string heard() {
    end();
    std::string all;
    char buf[64];
    for (ssize_t n; heard_ >= 0 && (n = ::read(heard_, buf, sizeof buf)) > 0;)
      all.append(buf, static_cast<std::size_t>(n));
    return all;
  }

 private:
  // In the child: makes the thing, says so on `ready`, and keeps it.
  static int make(const Plan& plan, int ready, int heard) {
    int fd = -1;
    if (plan.kind == Kind::AnsweringSocket) {
      sockaddr_un where{};
      where.sun_family = AF_UNIX;
      if (plan.path.native().size() >= sizeof where.sun_path) return 2;
      std::strcpy(where.sun_path, plan.path.c_str());
      fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (plan.bindAsThisUser && ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) return 3;
      if (!becomeOtherUser()) return kCannotBecomeOther;
      if (plan.ownFolder && ::mkdir(plan.ownFolder->c_str(), 0700) != 0) return 4;
      ::umask(0);  // anyone may connect, as a trap would want
      if (!plan.bindAsThisUser && ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) return 3;
      if (::listen(fd, 8) != 0) return 5;
    } else {
      if (!becomeOtherUser()) return kCannotBecomeOther;
      if (plan.ownFolder && ::mkdir(plan.ownFolder->c_str(), 0700) != 0) return 4;
      const bool placed = plan.kind == Kind::Link ? ::symlink(plan.linkTarget.c_str(), plan.path.c_str()) == 0
                                                  : ::mkdir(plan.path.c_str(), 0777) == 0;
      if (!placed) return 6;
    }
    (void)!::write(ready, "r", 1);
    if (fd < 0)
      for (;;) ::pause();
    for (;;) {
      const int caller = ::accept(fd, nullptr, nullptr);
      char buf[16];
      const ssize_t n = ::read(caller, buf, sizeof buf);
      if (n > 0) (void)!::write(heard, buf, static_cast<std::size_t>(n));
      (void)!::send(caller, "raised\n", 7, MSG_NOSIGNAL);
      ::close(caller);
    }
  }
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int heard_ = -1;
  bool made_ = false;
  int status_ = 0;
};

}  // namespace nuvelo::testing
