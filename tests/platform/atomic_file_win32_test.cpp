// Replacement and reading on what only Windows has: ReplaceFileW failing when
// another program holds the file or it is marked read-only, share modes,
// named pipes, and wide paths.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using testing::entriesIn;
using testing::putFile;
using testing::TempFolder;

std::size_t ourTemporariesIn(const fs::path& dir) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

// Each way a replacement can fail after the old file was there: the old bytes
// stay, the call says why, and nothing is left beside them, neither a
// temporary file of ours nor the "rf*.tmp" Wine's ReplaceFileW makes.
struct FailureCase {
  const char* name;
  // Sets up the failure; gives back what undoes it after the call.
  std::function<std::function<void()>(const fs::path& file)> arrange;
  std::errc expected;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedReplaceTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedReplaceTest, KeepsTheOldFile) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "1998.pelrin";
  ASSERT_TRUE(replaceFileAtomically(f, "old"));
  const auto undo = GetParam().arrange(f);
  FileError why;
  const bool ok = replaceFileAtomically(f, "new", &why);
  undo();
  EXPECT_FALSE(ok);
  EXPECT_EQ(why.code, std::make_error_code(GetParam().expected)) << why.text();
  EXPECT_EQ(readWholeFile(f), "old");
  EXPECT_EQ(ourTemporariesIn(tmp.path()), 0u);
  EXPECT_EQ(entriesIn(tmp.path()), 1u);
}

// Another program has the file open and lets nobody delete or rename it, as
// an editor or a virus scanner may: the new file is written, then the swap fails.
std::function<void()> holdOpenWithoutDeleteSharing(const fs::path& f) {
  const HANDLE h = ::CreateFileW(f.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  return [h] { ::CloseHandle(h); };
}

std::function<void()> markReadOnly(const fs::path& f) {
  EXPECT_NE(::SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY), 0);
  return [f] { ::SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_NORMAL); };
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedReplaceTest,
                         ::testing::Values(FailureCase{"heldOpenByAnother", holdOpenWithoutDeleteSharing,
                                                       std::errc::device_or_resource_busy},
                                           FailureCase{"readOnly", markReadOnly, std::errc::permission_denied}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scratch files that were there before a failed replacement are not its own.
TEST(AtomicFileWin32Test, AFailedReplacementRemovesOnlyWhatItLeft) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "1998.pelrin";
  ASSERT_TRUE(replaceFileAtomically(f, "old"));
  putFile(tmp.path() / "rf1.tmp", "");
  putFile(tmp.path() / "rfab.tmp", "someone's");
  const auto undo = holdOpenWithoutDeleteSharing(f);
  EXPECT_FALSE(replaceFileAtomically(f, "new"));
  undo();
  EXPECT_EQ(entriesIn(tmp.path()), 3u);
  EXPECT_TRUE(fs::exists(tmp.path() / "rf1.tmp"));
  EXPECT_EQ(readWholeFile(tmp.path() / "rfab.tmp"), "someone's");
}

TEST(AtomicFileWin32Test, ReadsAPrefixAndAFileOpenForWriting) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "1998.pelrin";
  putFile(f, std::string(100000, 'r'));
  // The diary reads while nuvelo-ledger may be writing: sharing must allow it.
  const HANDLE writer = ::CreateFileW(f.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(readFilePrefix(f, 37), std::string(37, 'r'));
  EXPECT_EQ(readWholeFile(f)->size(), 100000u);
  ::CloseHandle(writer);
}

// A pipe is no file: refused at once, without waiting for its other end.
TEST(AtomicFileWin32Test, PipeIsRefusedWithoutWaiting) {
  const fs::path pipe = L"\\\\.\\pipe\\nuvelo-test-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE server = ::CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);

  auto run = std::async(std::launch::async, [&] {
    FileError why;
    EXPECT_FALSE(readWholeFile(pipe, &why).has_value());
    EXPECT_TRUE(why);
    why = {};
    EXPECT_FALSE(replaceFileAtomically(pipe, "new", &why));
    EXPECT_TRUE(why);
  });
  const bool finished = run.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  ::CloseHandle(server);  // lets a reader stuck on the pipe go
  run.get();
  EXPECT_TRUE(finished) << "waited on the pipe";
}

// A folder given with forward slashes, as a user may type it, and the files
// joined to it: every message shows one separator.
TEST(AtomicFileWin32Test, MessagesShowOneSeparator) {
  TempFolder tmp;
  const fs::path folder(tmp.path().generic_string());  // "C:/users/..."
  const fs::path missing = folder / "REDOZAV" / "1998.pelrin";
  FileError why;
  EXPECT_FALSE(readWholeFile(missing, &why).has_value());
  const std::string text = why.text();
  EXPECT_EQ(text.find('/'), std::string::npos) << text;
  EXPECT_NE(text.find("\\REDOZAV\\1998.pelrin"), std::string::npos) << text;
  EXPECT_EQ(pathText(missing), fs::path(missing).make_preferred().string());
  EXPECT_EQ(pathText(missing).find('/'), std::string::npos);
}

// A data folder under a Japanese user name: wide paths all the way.
TEST(AtomicFileWin32Test, JapaneseFolderNames) {
  TempFolder tmp;
  const fs::path folder = tmp.path() / fs::path(u8"山田") / fs::path(u8"Nuvelo") / fs::path(u8"記録");
  fs::create_directories(folder);
  const fs::path f = folder / fs::path(u8"一九九八.pelrin");
  ASSERT_TRUE(replaceFileAtomically(f, "old"));
  ASSERT_TRUE(replaceFileAtomically(f, "new"));
  EXPECT_EQ(readWholeFile(f), "new");
  ASSERT_TRUE(ensureFileExists(folder / fs::path(u8"日記.INI")));
  EXPECT_EQ(entriesIn(folder), 2u);
  EXPECT_TRUE(fs::exists(tmp.path() / L"\u5c71\u7530" / L"Nuvelo"));
}

}  // namespace
}  // namespace nuvelo
