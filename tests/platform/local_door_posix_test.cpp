// The door on POSIX: it lives in a folder only its user can enter, found the
// same way whatever the temporary folder's variable says; a link, a folder of
// another user's or one open to others is never used; a caller or a server of
// another user is not spoken to; and what a killed door left is replaced.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "platform/local_door.h"
#include "platform/local_door_posix.h"
#include "support/child_process.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempFolder;

// The random number keeps apart test programs running at the same time, the counter the names
// within one: with 71 drawn, the names end in -71-0, -71-1 and so on.
std::string freshName() {
  static const unsigned run = std::random_device{}();
  static std::atomic<int> counter{0};
  return "nuvelo-door-posix-test-" + std::to_string(run) + "-" + std::to_string(counter++);
}

// Sets an environment variable for one test; no door's thread reads it.
class ScopedVariable {
 public:
  // The old value is copied before the change, since setenv may invalidate what getenv returned.
  // `old_` stays empty when the variable was not set, so the destructor unsets it again instead of
  // leaving it empty. A `value` of nullopt unsets it for the test.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedVariable() { set(old_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // Kept as a pointer and used again in the destructor, so the name must outlive this object, as a
  // literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// Does not follow links: a link gives its own type and not its target's. 0 stands for nothing
// there, which no existing file can give, as its type bits are never all zero.
mode_t modeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A folder of this user's, mode 0700, under a fresh temporary folder.
fs::path privateFolderIn(const TempFolder& tmp, const std::string& leaf = "runtime") {
  const fs::path p = tmp.path() / leaf;
  // The umask has a say in the mode a new folder gets, so the chmod after it sets exactly 0700.
  fs::create_directory(p);
  ::chmod(p.c_str(), 0700);
  return p;
}

// --- the private folder ------------------------------------------------------

enum class Before { Missing, Private, OpenToOthers, LinkToPrivate, File, OthersFolder };

// `create` is what enterPrivateFolder is asked, `usable` what it must answer. The two are
// independent: being asked to make a folder is no leave to mend or replace one already there.
struct FolderCase {
  const char* name;
  Before before;
  bool create;
  bool usable;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class PrivateFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PrivateFolder, IsUsedOnlyWhenThisUsersAlone) {
  const FolderCase& c = GetParam();
  if (c.before == Before::OthersFolder && ::geteuid() != 0) GTEST_SKIP() << "needs root: a folder of another user";
  TempFolder tmp;
  const fs::path folder = tmp.path() / "doors";
  // Made in every case, though one alone links to it, so that the last check can run for all of
  // them.
  const fs::path target = privateFolderIn(tmp, "target");
  switch (c.before) {
    case Before::Missing:
      break;
    case Before::Private:
      privateFolderIn(tmp, "doors");
      break;
    case Before::OpenToOthers:
      fs::create_directory(folder);
      ::chmod(folder.c_str(), 0755);
      break;
    case Before::LinkToPrivate:
      fs::create_directory_symlink(target, folder);
      break;
    case Before::File:
      std::ofstream(folder).put('x');
      break;
    case Before::OthersFolder:
      privateFolderIn(tmp, "doors");
      // The mode stays 0700, so the owner is the one thing wrong with this folder.
      ASSERT_EQ(::chown(folder.c_str(), testing::kOtherUid, testing::kOtherUid), 0) << std::strerror(errno);
      break;
  }
  // 0 when the folder is missing. A refusal must then give 0 again afterwards, which shows that
  // nothing was made.
  const mode_t before = modeOf(folder);
  FileError why;
  EXPECT_EQ(platform::enterPrivateFolder(folder, c.create, &why), c.usable) << why.text();
  if (c.usable) {
    // Compares type and all permission bits at once, so a folder made with a wider mode, or a link
    // in its place, fails here.
    EXPECT_EQ(modeOf(folder), S_IFDIR | 0700);
  } else {
    EXPECT_TRUE(why);
    EXPECT_EQ(modeOf(folder), before) << "refused, and left as it was";
  }
  EXPECT_EQ(modeOf(target), S_IFDIR | 0700) << "a link's target is not touched";
}

// The unsuitable folders are tried with `create` true, the harder case: the call could make a
// folder but must still refuse what it finds.
INSTANTIATE_TEST_SUITE_P(Door, PrivateFolder,
                         ::testing::Values(FolderCase{"missing_is_made", Before::Missing, true, true},
                                           FolderCase{"missing_and_not_to_be_made", Before::Missing, false, false},
                                           FolderCase{"private", Before::Private, false, true},
                                           FolderCase{"private_and_asked_to_make", Before::Private, true, true},
                                           FolderCase{"open_to_others", Before::OpenToOthers, true, false},
                                           FolderCase{"link_to_a_private_folder", Before::LinkToPrivate, true, false},
                                           FolderCase{"a_file", Before::File, true, false},
                                           FolderCase{"another_users", Before::OthersFolder, true, false}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// --- where the door is -------------------------------------------------------

TEST(DoorPlaceTest, TheRuntimeFolderWhenItIsThisUsersAlone) {
  TempFolder tmp;
  const fs::path runtime = privateFolderIn(tmp);
  const std::string name = freshName();
  {
    // The trailing slash must make no difference to the address.
    const ScopedVariable xdg("XDG_RUNTIME_DIR", runtime.string() + "/");
    EXPECT_EQ(doorAddress(name), runtime / name);
    // The temporary folder's variable has no say, whatever it is.
    for (const std::optional<std::string>& tmpdir :
         {std::optional<std::string>(), std::optional<std::string>("/nowhere"),
          std::optional<std::string>(std::string(300, 'x'))}) {
      // Tried unset, naming a folder that is not there, and with 300 bytes, more than a socket
      // address can hold.
      const ScopedVariable temp("TMPDIR", tmpdir);
      EXPECT_EQ(doorAddress(name), runtime / name);
    }
    LocalDoor door;
    ASSERT_TRUE(door.open(name, [] { return true; }));
    EXPECT_TRUE(S_ISSOCK(modeOf(runtime / name)));
    EXPECT_TRUE(knockAndWaitForFront(name, 5s));
    door.close();
    // symlink_status looks at the name itself, so even a dangling link left behind would count as
    // still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(runtime / name))) << "the door takes its socket away";
    EXPECT_FALSE(fs::exists(fs::symlink_status(runtime / (name + ".lock"))));
  }

  // Not this user's alone: another place, itself private.
  const fs::path open = tmp.path() / "open";
  fs::create_directory(open);
  ::chmod(open.c_str(), 0777);
  fs::create_directory_symlink(runtime, tmp.path() / "link");
  // One folder open to all, one link to a folder that would do by itself, and one relative path,
  // whose meaning would change with the working directory.
  for (const std::string& refused : {open.string(), (tmp.path() / "link").string(), std::string("relative/run")}) {
    const ScopedVariable xdg("XDG_RUNTIME_DIR", refused);
    const fs::path address = doorAddress(name);
    ASSERT_FALSE(address.empty()) << refused;
    EXPECT_NE(address.parent_path(), fs::path(refused)) << refused;
    // For the link, this address would mean that it had been followed to its target.
    EXPECT_NE(address.parent_path(), runtime) << refused;
    // Called without leave to make the folder, so doorAddress must already have left a private one
    // in place.
    EXPECT_TRUE(platform::enterPrivateFolder(address.parent_path(), false, nullptr)) << address;
  }
}

TEST(DoorPlaceTest, APlaceTooLongForTheNameGetsAShorterOne) {
  TempFolder tmp;
  // 85 bytes: with the name the path passes the socket address's 108; with a short name it fits.
  constexpr std::size_t kPlaceBytes = 85;
  // The 2 are the slash and at least one byte of folder name.
  if (tmp.path().native().size() + 2 > kPlaceBytes) GTEST_SKIP() << "the temporary folder's path is too long already";
  // Fills the path up to 85 bytes exactly: for a temporary path of 30 the leaf gets 85 - 30 - 1 =
  // 54 letters, and 30 + 1 + 54 = 85.
  const fs::path runtime = privateFolderIn(tmp, std::string(kPlaceBytes - tmp.path().native().size() - 1, 'r'));
  const std::string name = freshName();
  // Makes sure the case is the one meant. The name has at least 26 bytes, so the plain path has 85
  // + 1 + 26 = 112 or more.
  ASSERT_GE((runtime / name).native().size(), sizeof(sockaddr_un::sun_path));
  const ScopedVariable xdg("XDG_RUNTIME_DIR", runtime.string());
  const fs::path address = doorAddress(name);
  EXPECT_EQ(address.parent_path(), runtime);
  // Strictly less, which leaves room for the terminating zero.
  EXPECT_LT(address.native().size(), sizeof(sockaddr_un::sun_path));
  // The shortened address must still depend on the whole name, or two doors would meet at one
  // socket.
  EXPECT_NE(doorAddress(name + "x"), address) << "another name, another door";
  LocalDoor door;
  ASSERT_TRUE(door.open(name, [] { return true; }));
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
  EXPECT_FALSE(knockAndWaitForFront(name + "x", 1s));
}

// --- other processes ---------------------------------------------------------

// A child holding the door of `name`, answering yes, until it is killed.
class DoorChild {
 public:
  explicit DoorChild(const std::string& name) {
    int fds[2];
    // Without a pipe no child is made: `pid_` stays -1 and `opened_` false, so the test fails at
    // its check of opened().
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      // Opened after the fork, which carries over the calling thread alone; the threads of a door
      // opened earlier would be missing in the child.
      LocalDoor door;
      const char opened = door.open(name, [] { return true; }) ? 'y' : 'n';
      (void)!::write(fds[1], &opened, 1);
      // Never returns, so the child neither runs the door's destructor nor goes on into the
      // parent's tests.
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char opened = 'n';
    // Blocks until the child has tried its door, so the constructor returns with the outcome
    // known. Should the child die first, the read meets the end of the pipe, as the parent has
    // closed its own writing end, and the door counts as not opened.
    opened_ = ::read(fds[0], &opened, 1) == 1 && opened == 'y';
    ::close(fds[0]);
  }
  ~DoorChild() { kill(); }
  DoorChild(const DoorChild&) = delete;
  DoorChild& operator=(const DoorChild&) = delete;
  bool opened() const { return opened_; }
  // No clean-up of its own: what it leaves is for the next door to replace.
  void kill() {
    // The guard matters beyond a second call: kill() with -1 signals every process this user may
    // signal, and with 0 the whole process group. The waitpid after the signal makes sure the
    // child is gone, its sockets closed, before this returns.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool opened_ = false;
};

TEST(LocalDoorPosixTest, AnotherProcessesDoorIsRefusedAndWhatAKilledOneLeftIsReplaced) {
  const std::string name = freshName();
  DoorChild child(name);
  ASSERT_TRUE(child.opened());
  LocalDoor door;
  FileError why;
  EXPECT_FALSE(door.open(
      name, [] { return true; }, LocalDoor::kKnockDeadline, &why));
  EXPECT_EQ(why.code, make_error_code(FileErrc::heldByAnother)) << why.text();
  // The refused open must have left the other door's socket alone.
  EXPECT_TRUE(knockAndWaitForFront(name, 5s)) << "the child's door answers";

  child.kill();
  // The system closes a dead process's socket but does not remove its name from the folder.
  EXPECT_TRUE(S_ISSOCK(modeOf(doorAddress(name)))) << "a killed door leaves its socket";
  EXPECT_FALSE(knockAndWaitForFront(name, 1s));
  std::atomic<int> knocks{0};
  // The same LocalDoor that was refused above is used again, so a failed open must leave it fit
  // for another.
  ASSERT_TRUE(door.open(
      name, [&] { return ++knocks > 0; }, LocalDoor::kKnockDeadline, &why))
      << why.text();
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
  // Exactly one: neither the opening over the old socket nor the earlier unanswered knock may
  // count.
  EXPECT_EQ(knocks, 1);
}

// The socket of a door opened in a place that is then opened to everyone, so
// that a process of another user can reach it at all.
struct ReachableDoor {
  // The order of these members is needed: `runtime` lies in `tmp`, and `address` is worked out
  // once `xdg` has set the variable. Destroyed in reverse, they restore the variable before the
  // folder goes.
  TempFolder tmp;
  fs::path runtime = privateFolderIn(tmp);
  std::string name = freshName();
  std::optional<ScopedVariable> xdg;
  fs::path address;

  ReachableDoor() : xdg(std::in_place, "XDG_RUNTIME_DIR", runtime.string()), address(doorAddress(name)) {}
  // To be called after the door is open, since a folder with this mode is refused as a door's
  // place. 0711 lets others pass through without listing it, and connecting needs write permission
  // on the socket.
  void openToEveryone() const {
    ::chmod(runtime.c_str(), 0711);
    ::chmod(address.c_str(), 0777);
  }
  void closeToOthers() const { ::chmod(runtime.c_str(), 0700); }
};

// How the caller of another user below fared.
constexpr int kSentAway = 0, kAnswered = 1, kNoConnection = 2;

TEST(LocalDoorPosixTest, ACallerOfAnotherUserIsSentAwayUnanswered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: a process of another user";
  ReachableDoor place;
  std::atomic<int> knocks{0};
  LocalDoor door;
  ASSERT_TRUE(door.open(place.name, [&] { return ++knocks > 0; }));
  place.openToEveryone();
  testing::ChildProcess caller(
      [&] {
        // Done in the child because the switch cannot be undone; the test itself has to stay root.
        if (!testing::becomeOtherUser()) return testing::kCannotBecomeOther;
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strcpy(where.sun_path, place.address.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The connection alone shows nothing about the caller's welcome: the system can complete
        // it before the door has looked at who is calling.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) return kNoConnection;
        (void)!::send(fd, "raise\n", 6, MSG_NOSIGNAL);  // sent away already, perhaps
        char buf[16];
        // Both the end of the stream and an error count as sent away, since closing a connection
        // with unread data in it may reset it.
        return ::read(fd, buf, sizeof buf) > 0 ? kAnswered : kSentAway;
      },
      place.tmp.path());
  const int fared = caller.finish(10s).exit;
  if (fared == testing::kCannotBecomeOther) GTEST_SKIP() << "cannot switch to uid 65534 in a child process";
  EXPECT_EQ(fared, kSentAway);
  EXPECT_EQ(knocks, 0);
  // Must come before the knock: while the folder is open to others, doorAddress would look for the
  // door elsewhere.
  place.closeToOthers();
  EXPECT_TRUE(knockAndWaitForFront(place.name, 5s)) << "while this user's knock is answered";
  // The one knock is this user's; the other caller never reached the handler.
  EXPECT_EQ(knocks, 1);
}

TEST(LocalDoorPosixTest, AServerOfAnotherUserIsNotKnockedOn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: a process of another user";
  ReachableDoor place;
  // Where this user's door would be, answering as another user.
  testing::OtherUsersThing server(
      {testing::OtherUsersThing::Kind::AnsweringSocket, place.address, std::nullopt, {}, true});
  if (server.status() == testing::kCannotBecomeOther) GTEST_SKIP() << "cannot switch to uid 65534 in a child process";
  ASSERT_TRUE(server.made()) << "the other user's server failed with " << server.status();
  // False alone could mean that nothing was listening. Together with made() above and the empty
  // heard() below, it shows that a server was there and was not spoken to.
  EXPECT_FALSE(knockAndWaitForFront(place.name, 1s));
  EXPECT_EQ(server.heard(), "") << "it heard no knock";
}

}  // namespace
}  // namespace nuvelo
