#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <csignal>

#include "common/atomic_file.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using testing::TempFolder;

std::size_t entriesIn(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFileTest, CreatesAndReplaces) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "a.bin";
  const std::string bytes("x\0y\r\n", 5);
  ASSERT_TRUE(replaceFileAtomically(f, bytes));
  EXPECT_EQ(readWholeFile(f), bytes);
  ASSERT_TRUE(replaceFileAtomically(f, "short"));
  EXPECT_EQ(readWholeFile(f), "short");
  ASSERT_TRUE(replaceFileAtomically(f, ""));
  EXPECT_EQ(readWholeFile(f), "");
  EXPECT_EQ(entriesIn(tmp.path()), 1u);  // no temporary file left
}

TEST(AtomicFileTest, KeepsTheOldFilesPermissions) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "a.bin";
  ASSERT_TRUE(replaceFileAtomically(f, "1"));
  fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(replaceFileAtomically(f, "2"));
  EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicFileTest, FolderInTheWayFailsAndIsLeftAlone) {
  TempFolder tmp;
  const fs::path d = tmp.path() / "dir";
  fs::create_directory(d);
  EXPECT_FALSE(replaceFileAtomically(d, "x"));
  EXPECT_TRUE(fs::is_directory(d));
  EXPECT_EQ(entriesIn(tmp.path()), 1u);
  EXPECT_FALSE(readWholeFile(d).has_value());
  EXPECT_TRUE(ensureFileExists(d));  // something exists there; callers then fail to read it
}

TEST(AtomicFileTest, MissingFolderFails) {
  TempFolder tmp;
  EXPECT_FALSE(replaceFileAtomically(tmp.path() / "no" / "a.bin", "x"));
  EXPECT_FALSE(ensureFileExists(tmp.path() / "no" / "a.bin"));
  EXPECT_FALSE(readWholeFile(tmp.path() / "no" / "a.bin").has_value());
}

TEST(AtomicFileTest, ReadOnlyFolderKeepsTheOldFile) {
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
TEST(AtomicFileTest, WriteThatFailsHalfwayKeepsTheOldFile) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "a.bin";
  ASSERT_TRUE(replaceFileAtomically(f, "old"));
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = replaceFileAtomically(f, std::string(200000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(readWholeFile(f), "old");
  EXPECT_EQ(entriesIn(tmp.path()), 1u);
}

TEST(AtomicFileTest, EnsureFileExistsCreatesEmptyAndKeepsContent) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "e.bin";
  ASSERT_TRUE(ensureFileExists(f));
  EXPECT_EQ(fs::file_size(f), 0u);
  ASSERT_TRUE(replaceFileAtomically(f, "abc"));
  ASSERT_TRUE(ensureFileExists(f));
  EXPECT_EQ(readWholeFile(f), "abc");
}

}  // namespace
}  // namespace nuvelo
