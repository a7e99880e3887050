#pragma once
// Programs run as child processes, each bounded in time: a test that would
// hang fails instead. Output goes to files, so a child never blocks on a full pipe.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace nuvelo::testing {

struct ProcessRun {
  int exit = -1;  // the exit status, or 128 + the signal
  bool timedOut = false;
  std::string out, err;
};

// Holds children back until open() lets them all go at one moment.
class StartGate {
 public:
  StartGate() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~StartGate() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;
  void open() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }
  // In a child: returns once the gate is open.
  void passInChild() const {
    if (fds_[1] >= 0) ::close(fds_[1]);
    char c;
    while (fds_[0] >= 0 && ::read(fds_[0], &c, 1) > 0) {
    }
  }

 private:
  int fds_[2];
};

class ChildProcess {
 public:
  // Starts `program` with `args`; stdin is /dev/null. When `gate` is given,
  // the child first waits until it opens. `beforeExec`, when given, runs in
  // the child once its output goes to the files (to change folder, user or
  // limits); it ends the child with its own status when it cannot.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& outDir,
               const StartGate* gate = nullptr, const std::function<void()>& beforeExec = {}) {
    static int counter = 0;
    outPath_ = outDir / ("child-" + std::to_string(::getpid()) + "-" + std::to_string(counter) + ".out");
    errPath_ = outDir / ("child-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".err");
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      waitAtGate(gate);
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (beforeExec) beforeExec();
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::execv(program.c_str(), raw.data());
      ::_exit(127);
    }
  }
  // Runs `body` in a forked copy of this process, which ends with its result;
  // `gate` as above.
  ChildProcess(const std::function<int()>& body, const std::filesystem::path& outDir, const StartGate* gate = nullptr) {
    static int counter = 0;
    outPath_ = outDir / ("fork-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".out");
    pid_ = ::fork();
    if (pid_ == 0) {
      waitAtGate(gate);
      int code = 99;
      try {
        code = body();
      } catch (...) {
        code = 98;
      }
      ::_exit(code);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  // Whether it has not ended yet.
  bool running() const {
    if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
  }
  // What it has written to stderr so far.
  std::string errorsSoFar() const { return readAll(errPath_); }

  // Waits for the end, killing the child once `bound` has passed.
  ProcessRun finish(std::chrono::milliseconds bound) {
    ProcessRun run;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (running()) {
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        ended_ = true;
        run.timedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reaped_ = true;
    const int status = status_;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readAll(outPath_);
    run.err = readAll(errPath_);
    std::error_code ec;
    std::filesystem::remove(outPath_, ec);
    std::filesystem::remove(errPath_, ec);
    return run;
  }

 private:
  static void waitAtGate(const StartGate* gate) {
    if (gate) gate->passInChild();
  }
  static std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  pid_t pid_ = -1;
  bool reaped_ = false;  // finished: its output read
  mutable bool ended_ = false;
  mutable int status_ = 0;
  std::filesystem::path outPath_, errPath_;
};

// Runs a program to its end within `bound`; `beforeExec` as for ChildProcess.
inline ProcessRun runBounded(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& outDir,
                             std::chrono::milliseconds bound = std::chrono::seconds(5),
                             const std::function<void()>& beforeExec = {}) {
  return ChildProcess(program, args, outDir, nullptr, beforeExec).finish(bound);
}

}  // namespace nuvelo::testing
