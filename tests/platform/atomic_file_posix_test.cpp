// Replacement and reading on what only POSIX has: permission bits, owners,
// links, a file size limit, and FIFOs, sockets and devices in a file's place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "support/refused_file.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using testing::entriesIn;
using testing::TempFolder;

TEST(AtomicFilePosixTest, KeepsTheOldFilesPermissions) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "a.bin";
  ASSERT_TRUE(replaceFileAtomically(f, "1"));
  fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(replaceFileAtomically(f, "2"));
  EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicFilePosixTest, ReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, which writes into read-only folders anyway";
  TempFolder tmp;
  const fs::path d = tmp.path() / "ro";
  fs::create_directory(d);
  ASSERT_TRUE(replaceFileAtomically(d / "a.bin", "old"));
  fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(replaceFileAtomically(d / "a.bin", "new"));
  fs::permissions(d, fs::perms::owner_all);
  EXPECT_EQ(readWholeFile(d / "a.bin"), "old");
  EXPECT_EQ(entriesIn(d), 1u);
}

// A full disk, for any user: the file size limit stops the write halfway.
TEST(AtomicFilePosixTest, WriteThatFailsHalfwayKeepsTheOldFile) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "a.bin";
  ASSERT_TRUE(replaceFileAtomically(f, "old"));
  bool ok = true;
  ASSERT_TRUE(testing::withFileSizeLimit(100000, [&] { ok = replaceFileAtomically(f, std::string(200000, 'n')); }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(readWholeFile(f), "old");
  EXPECT_EQ(entriesIn(tmp.path()), 1u);
}

// A year file linked elsewhere: the save goes to the target and the link stays.
struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // link name in "here" -> what it points to
  bool targetExists;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, ReplacementGoesToTheTargetAndKeepsTheLink) {
  TempFolder tmp;
  const fs::path here = tmp.path() / "here", there = tmp.path() / "there";
  fs::create_directories(here);
  fs::create_directories(there);
  const fs::path target = there / "1998.pelrin";
  if (GetParam().targetExists) {
    ASSERT_TRUE(replaceFileAtomically(target, "old"));
  }
  for (const auto& [name, to] : GetParam().links) fs::create_symlink(to, here / name);
  const fs::path link = here / GetParam().links.front().first;

  FileError why;
  ASSERT_TRUE(replaceFileAtomically(link, "new", &why)) << why.text();
  EXPECT_EQ(readWholeFile(target), "new");
  for (const auto& [name, to] : GetParam().links) {
    EXPECT_TRUE(fs::is_symlink(here / name)) << name;
    EXPECT_EQ(fs::read_symlink(here / name), fs::path(to)) << name;
  }
  EXPECT_EQ(entriesIn(here), GetParam().links.size());
  EXPECT_EQ(entriesIn(there), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(LinkCase{"relative", {{"1998.pelrin", "../there/1998.pelrin"}}, true},
                      LinkCase{"dangling", {{"1998.pelrin", "../there/1998.pelrin"}}, false},
                      LinkCase{"chain", {{"1998.pelrin", "mid"}, {"mid", "../there/1998.pelrin"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFilePosixTest, LinkAbsoluteAndLoopsAndEnsureThroughALink) {
  TempFolder tmp;
  const fs::path target = tmp.path() / "target.bin";
  fs::create_symlink(target, tmp.path() / "abs");
  ASSERT_TRUE(ensureFileExists(tmp.path() / "abs"));  // creates the missing target
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  ASSERT_TRUE(replaceFileAtomically(tmp.path() / "abs", "x"));
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "abs"));
  EXPECT_EQ(readWholeFile(target), "x");

  fs::create_symlink("b", tmp.path() / "a");
  fs::create_symlink("a", tmp.path() / "b");
  FileError why;
  EXPECT_FALSE(replaceFileAtomically(tmp.path() / "a", "x", &why));
  EXPECT_EQ(why.code, std::make_error_code(std::errc::too_many_symbolic_link_levels));
  EXPECT_EQ(entriesIn(tmp.path()), 4u);
}

// Run as root into a user's folder (an import): the user keeps the file.
TEST(AtomicFilePosixTest, KeepsTheOldFilesOwnerAndMode) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "1998.pelrin";
  ASSERT_TRUE(replaceFileAtomically(f, "old"));
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 65534 : ::geteuid();
  const gid_t group = root ? 65534 : ::getegid();
  ASSERT_EQ(::chown(f.c_str(), owner, group), 0) << std::strerror(errno);
  ASSERT_EQ(::chmod(f.c_str(), 0600), 0);
  ASSERT_TRUE(replaceFileAtomically(f, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(readWholeFile(f), "new");
  if (!root) GTEST_SKIP() << "another owner can only be kept by root";
}

// Things in a file's place that are no files. Reading a FIFO would wait for a
// writer, and a device may never end; each must be refused at once.
struct NotAFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

void makeSocket(const fs::path& p) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(p.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, p.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
  ::close(fd);  // the socket file stays
}

class NotAFileTest : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(NotAFileTest, IsRefusedWithoutWaiting) {
  TempFolder tmp;
  const fs::path p = tmp.path() / "1998.pelrin";
  GetParam().make(p);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const auto typeBefore = fs::symlink_status(p).type();

  auto run = std::async(std::launch::async, [&] { testing::expectRefusedAsNoFile(p); });
  if (run.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "still waiting on " << GetParam().name;
    // Let a reader blocked on the FIFO go: a writer comes and leaves at once.
    const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  run.get();
  EXPECT_EQ(fs::symlink_status(p).type(), typeBefore);
  EXPECT_EQ(entriesIn(tmp.path()), 1u);  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileTest,
    ::testing::Values(NotAFileCase{"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
                      NotAFileCase{"socket", makeSocket},
                      NotAFileCase{"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelo
