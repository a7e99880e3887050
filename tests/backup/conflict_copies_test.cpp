// The conflicting copies that sync tools leave, by the names each tool gives them.

#include <gtest/gtest.h>

#include "backup/conflict_copies.h"
#include "backup_fixture.h"

namespace nuvelo::testing {
namespace {

struct CopyCase {
  const char* name;
  const char* original;  // nullptr: no conflicting copy
  SyncTool tool = SyncTool::Syncthing;
};

const CopyCase kCopies[] = {
    {"1998.sync-conflict-20261220-101010-ABCDEFG.pelrin", "1998.pelrin", SyncTool::Syncthing},
    {"1998.sync-conflict-20140101-123456.pelrin", "1998.pelrin", SyncTool::Syncthing},  // before device IDs
    {"NUVELO.sync-conflict-20261220-101010-ABCDEFG.INI", "NUVELO.INI", SyncTool::Syncthing},
    {"1998 (Taro's conflicted copy 2026-12-20).pelrin", "1998.pelrin", SyncTool::Dropbox},
    {"1998 (Taro's conflicted copy 2026-12-20) (1).pelrin", "1998.pelrin", SyncTool::Dropbox},
    {"1998 (太郎 の競合コピー 2026-12-20).pelrin", "1998.pelrin", SyncTool::Dropbox},
    {"NUVELO (Taro's conflicted copy 2026-12-20).INI", "NUVELO.INI", SyncTool::Dropbox},
    {"1998 (conflicted copy 2026-12-20 101010).pelrin", "1998.pelrin", SyncTool::Nextcloud},
    {"1998 (競合コピー 2026-12-20 101010).pelrin", "1998.pelrin", SyncTool::Nextcloud},
    {"1998_conflict-20261220-101010.pelrin", "1998.pelrin", SyncTool::OwnCloud},
    {"1998-DESKTOP-AB12CD.pelrin", "1998.pelrin", SyncTool::OneDrive},
    {"NUVELO-LAPTOP.INI", "NUVELO.INI", SyncTool::OneDrive},
    {"1998 (1).pelrin", "1998.pelrin", SyncTool::GoogleDrive},
    {"NUVELO (2).INI", "NUVELO.INI", SyncTool::GoogleDrive},
    {"1998.Conflict.pelrin", "1998.pelrin", SyncTool::Resilio},
    {"1998.Conflict2.pelrin", "1998.pelrin", SyncTool::Resilio},
    {"1998.pelrin.Conflict", "1998.pelrin", SyncTool::Resilio},
    {"nuvelo.sync-conflict-20261220-101010-ABCDEFG.ini", "NUVELO.INI", SyncTool::Syncthing},
    // Not conflicting copies.
    {"1998.pelrin", nullptr},
    {"NUVELO.INI", nullptr},
    {"1998.pelrin.tmp-a1B2c3", nullptr},  // a replacement's temporary file
    {"1998 copy.pelrin", nullptr},
    {"1998 (old).pelrin", nullptr},
    {"1998.sync-conflict-2026-101010.pelrin", nullptr},  // not the tool's time stamp
    {"1998.sync-conflict-20261220-101010-.pelrin", nullptr},
    {"1998-.pelrin", nullptr},
    {"1998_conflict-20261220.pelrin", nullptr},
    {"19981.pelrin", nullptr},
    {"98 (1).pelrin", nullptr},
    {"1998 (12345).pelrin", nullptr},
    {"Nuvelo-2026-12-20-0815.zip", nullptr},
};

// Test names in ASCII: what is beyond it shows as '_'.
void PrintTo(const CopyCase& c, std::ostream* os) {
  for (const char* p = c.name; *p; ++p) *os << (static_cast<unsigned char>(*p) < 0x80 ? *p : '_');
}

class ConflictCopyName : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ConflictCopyName, IsKnownByItsToolsForm) {
  const CopyCase& c = GetParam();
  const std::optional<ConflictName> copy = conflictCopyOfName(c.name);
  if (!c.original) {
    EXPECT_FALSE(copy) << c.name << " taken for a copy of " << copy->original;
    return;
  }
  ASSERT_TRUE(copy) << c.name;
  EXPECT_EQ(copy->original, c.original);
  EXPECT_EQ(copy->tool, c.tool) << syncToolName(copy->tool);
}

INSTANTIATE_TEST_SUITE_P(Names, ConflictCopyName, ::testing::ValuesIn(kCopies));

TEST(ConflictCopies, AreFoundBesideTheYearFilesAndTheSettingsOnly) {
  BackupFolder f;
  writeBytes(f.path() / "REDOZAV" / "1998 (1).pelrin", "a");
  writeBytes(f.path() / "REDOZAV" / "1999.sync-conflict-20261220-101010-ABCDEFG.pelrin", "b");
  writeBytes(f.path() / "NUVELO-LAPTOP.INI", "c");
  writeBytes(f.path() / "1998 (1).pelrin", "a year's copy outside REDOZAV");
  writeBytes(f.path() / "REDOZAV" / "NUVELO (1).INI", "settings' copy inside REDOZAV");
  writeBytes(f.backups() / "1998 (1).pelrin", "inside the backup folder");
  const std::vector<ConflictCopy> copies = findConflictCopies(f.path());
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0].shown, "NUVELO-LAPTOP.INI");
  EXPECT_EQ(copies[0].original, "NUVELO.INI");
  EXPECT_EQ(copies[0].year, std::nullopt);
  EXPECT_EQ(copies[1].shown, "REDOZAV/1998 (1).pelrin");
  EXPECT_EQ(copies[1].original, "REDOZAV/1998.pelrin");
  EXPECT_EQ(copies[1].year, 1998);
  EXPECT_EQ(copies[2].shown, "REDOZAV/1999.sync-conflict-20261220-101010-ABCDEFG.pelrin");
  EXPECT_EQ(copies[2].tool, SyncTool::Syncthing);
}

}  // namespace
}  // namespace nuvelo::testing
