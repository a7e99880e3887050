// A generation as other programs read it: unzip and Python's zipfile test it
// and give back the bytes the diary's files held.

#include <gtest/gtest.h>

#include <filesystem>

#include "backup/generation.h"
#include "backup/zip_archive.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

// Writes one generation to disk and has two outside programs test and read it, so a mistake that
// the project's own writer and reader share would still show. The tool is looked up in three fixed
// folders; an empty result makes the test skip itself instead of failing where the tool is not
// installed. Both tests start from the archive SetUp wrote and compare what the programs print
// with the snapshot it was made from.
std::string program(const char* name) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
    if (fs::exists(std::string(dir) + name)) return std::string(dir) + name;
  return {};
}

class OutsideReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short text, 37 * 31 = 1147 blanks that pack well, an empty file and a conflict copy with a
    // long name: an outside reader has to cope with all four.
    snapshot = {{"NUVELO.INI", "[PERN]\r\nNOWYM=199812\r\n"},
                {"REDOZAV/1998.pelrin", std::string(37 * 31, ' ')},
                {"REDOZAV/1999.pelrin", ""},
                {"REDOZAV/1998.sync-conflict-20261220-101010-ABCDEFG.pelrin", "12120"}};
    // The folder does not exist yet, so writing the generation has to create it. Its name is
    // beyond ASCII, and the programs get it as part of the path.
    generation = writeGeneration(folder.path() / "バックアップ", snapshot, GenerationKind::Manual,
                                 {*Date::fromYmd(2026, 12, 20), 8, 15, 0})
                     .path;
  }
  TempFolder folder;
  Snapshot snapshot;
  fs::path generation;
};

TEST_F(OutsideReader, UnzipTestsItAndGivesBackTheBytes) {
  const std::string unzip = program("unzip");
  if (unzip.empty()) GTEST_SKIP() << "no unzip here";
  const ProcessRun tested = runBounded(unzip, {"-t", generation.string()}, folder.path());
  EXPECT_EQ(tested.exit, 0) << tested.out << tested.err;
  EXPECT_NE(tested.out.find("No errors detected"), std::string::npos) << tested.out;
  for (const zip::Entry& e : snapshot) {
    // -p sends the entry's bytes alone to standard output, without headings, so they can be
    // compared directly. unzip takes the name as a pattern; none of these names holds a wildcard.
    const ProcessRun piped = runBounded(unzip, {"-p", generation.string(), e.name}, folder.path());
    EXPECT_EQ(piped.exit, 0) << e.name << piped.err;
    EXPECT_EQ(piped.out, e.bytes) << e.name;
  }
}

TEST_F(OutsideReader, PythonsZipfileTestsItAndNamesEveryEntry) {
  const std::string python = program("python3");
  if (python.empty()) GTEST_SKIP() << "no python3 here";
  const ProcessRun tested = runBounded(python, {"-m", "zipfile", "-t", generation.string()}, folder.path());
  EXPECT_EQ(tested.exit, 0) << tested.out << tested.err;
  // The names in the snapshot are plain ASCII, so they can be looked for in the listing whatever
  // encoding Python prints in.
  const ProcessRun listed = runBounded(python, {"-m", "zipfile", "-l", generation.string()}, folder.path());
  ASSERT_EQ(listed.exit, 0) << listed.err;
  for (const zip::Entry& e : snapshot) EXPECT_NE(listed.out.find(e.name), std::string::npos) << listed.out;
  // The entries carry the generation's minute.
  EXPECT_NE(listed.out.find("2026-12-20 08:15"), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace nuvelo::testing
