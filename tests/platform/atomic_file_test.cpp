// Reading and crash-safe replacement through the portable interface, on every
// system: the bytes go in exactly, a failure says why, and what is no file is
// refused and left as it was.

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/refused_file.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using testing::entriesIn;
using testing::putFile;
using testing::TempFolder;

struct ReplaceCase {
  const char* name;
  std::optional<std::string> old;  // nothing: no file yet
  std::string bytes;
  bool slashes = false;  // the path written "C:/Users/...", as a Windows user may give it
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

// Bytes go in unchanged (no CR added before LF, a zero byte kept), a shorter
// file leaves nothing of the longer old one, and no temporary file stays.
TEST_P(ReplaceTest, TheFileHoldsExactlyTheNewBytes) {
  TempFolder tmp;
  const fs::path f =
      GetParam().slashes ? fs::path(tmp.path().generic_string() + "/1998.pelrin") : tmp.path() / "1998.pelrin";
  if (GetParam().old) putFile(f, *GetParam().old);
  FileError why;
  ASSERT_TRUE(replaceFileAtomically(f, GetParam().bytes, &why)) << why.text();
  EXPECT_EQ(readWholeFile(f), GetParam().bytes);
  EXPECT_EQ(fs::file_size(f), GetParam().bytes.size());
  EXPECT_EQ(entriesIn(tmp.path()), 1u);
}

const std::string kLineEndsAndZeros("a\r\nb\nc\0d\x1a", 10);

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceTest,
                         ::testing::Values(ReplaceCase{"overExisting", std::string("old content, longer"), "new"},
                                           ReplaceCase{"overMissing", std::nullopt, "first"},
                                           ReplaceCase{"lineEndsAndZeros", std::string("x"), kLineEndsAndZeros},
                                           ReplaceCase{"lineEndsAndZerosOverMissing", std::nullopt, kLineEndsAndZeros},
                                           ReplaceCase{"emptied", std::string("old"), ""},
                                           ReplaceCase{"forwardSlashesOverExisting", std::string("old"), "new", true},
                                           ReplaceCase{"forwardSlashesOverMissing", std::nullopt, "new", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run replaces each file as a single replacement does, over two folders; one
// that fails says why and leaves the others to go on.
TEST(ReplacementRunTest, EachFileHoldsItsBytesAndAFailureStopsOnlyItself) {
  TempFolder tmp;
  const fs::path a = tmp.path() / "REDOZAV", b = tmp.path() / "other";
  fs::create_directories(a);
  fs::create_directories(b);
  putFile(a / "1998.pelrin", "old 1998, longer");
  {
    ReplacementRun run;
    EXPECT_TRUE(run.replace(a / "1998.pelrin", "new 1998"));
    FileError why;
    EXPECT_FALSE(run.replace(tmp.path() / "missing" / "1999.pelrin", "x", &why));
    EXPECT_EQ(why.code, std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_TRUE(run.replace(a / "2000.pelrin", "new 2000"));
    EXPECT_TRUE(run.replace(b / "NUVELO.INI", "[PERN]\r\n"));
    run.flush();
    EXPECT_TRUE(run.replace(a / "1998.pelrin", "again"));
  }
  EXPECT_EQ(readWholeFile(a / "1998.pelrin"), "again");
  EXPECT_EQ(readWholeFile(a / "2000.pelrin"), "new 2000");
  EXPECT_EQ(readWholeFile(b / "NUVELO.INI"), "[PERN]\r\n");
  EXPECT_EQ(entriesIn(a), 2u);  // no temporary file left
  EXPECT_EQ(entriesIn(b), 1u);
  EXPECT_FALSE(fs::exists(tmp.path() / "missing"));
}

// The same reason, in the same words, on every system.
TEST(AtomicFileTest, MissingFolderFailsAndSaysWhy) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "no" / "1998.pelrin";
  const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
  FileError why;
  EXPECT_FALSE(replaceFileAtomically(f, "x", &why));
  EXPECT_EQ(why.operation, "create");
  EXPECT_EQ(why.code, missing);
  why = {};
  EXPECT_FALSE(readWholeFile(f, &why).has_value());
  EXPECT_EQ(why.code, missing);
  EXPECT_EQ(why.text(), "open " + f.string() + ": No such file or directory");
  why = {};
  EXPECT_FALSE(ensureFileExists(f, &why));
  EXPECT_EQ(why.code, missing);
  EXPECT_FALSE(fs::exists(tmp.path() / "no"));
}

TEST(AtomicFileTest, ReadWithinALimitTakesNoByteMore) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "NUVELO.INI";
  putFile(f, "12345");
  EXPECT_EQ(readFileWithin(f, 5), "12345");
  FileError why;
  EXPECT_EQ(readFileWithin(f, 4, &why), std::nullopt);
  EXPECT_EQ(why.code, make_error_code(FileErrc::tooLarge));
  EXPECT_EQ(why.text(), "read " + f.string() + ": larger than a file of its kind can be");
  EXPECT_EQ(readFileWithin(f, 0, &why), std::nullopt);
  putFile(f, "");
  EXPECT_EQ(readFileWithin(f, 0), "");
}

TEST(AtomicFileTest, EnsureFileExistsCreatesEmptyAndKeepsContent) {
  TempFolder tmp;
  const fs::path f = tmp.path() / "NUVELO.INI";
  ASSERT_TRUE(ensureFileExists(f));
  EXPECT_EQ(fs::file_size(f), 0u);
  putFile(f, "[PERN]\r\n");
  ASSERT_TRUE(ensureFileExists(f));
  EXPECT_EQ(readWholeFile(f), "[PERN]\r\n");
}

// A folder where the year file belongs is refused by each call, and stays.
TEST(AtomicFileTest, FolderInAFilesPlaceIsRefusedAndLeftAlone) {
  TempFolder tmp;
  const fs::path d = tmp.path() / "1998.pelrin";
  fs::create_directory(d);
  testing::expectRefusedAsNoFile(d);
  EXPECT_TRUE(fs::is_directory(d));
  EXPECT_EQ(entriesIn(tmp.path()), 1u);  // no temporary file left
}

}  // namespace
}  // namespace nuvelo
