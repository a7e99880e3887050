/*
 * Writes, clears and reads back a goal in the settings file of a fresh temporary folder, comparing
 * the file byte for byte so that a change outside the [GOAL] section shows. The file has to be
 * there first: writeGoal and clearGoal refuse when it is not.
 */
#include "progress/goal_settings.h"

#include <gtest/gtest.h>

#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {

using testing::TempFolder;

const std::string kPern = testing::settingsFileBytes({.month = U"202403"});

class GoalSettingsTest : public ::testing::Test {
 protected:
  void put(const std::string& bytes) const { ASSERT_TRUE(replaceFileAtomically(settingsPath(tmp.path()), bytes)); }
  std::string bytes() const { return readWholeFile(settingsPath(tmp.path())).value_or("<none>"); }
  TempFolder tmp;
  // fromYmd yields an optional; the start day is required and so dereferenced, while the end day
  // stays optional.
  const Goal goal{1000000, *Date::fromYmd(2024, 1, 1), Date::fromYmd(2024, 12, 31)};
};

TEST_F(GoalSettingsTest, WritesItsOwnSectionAndKeepsThePernBytes) {
  put(kPern);
  ASSERT_TRUE(writeGoal(tmp.path(), goal));
  EXPECT_EQ(bytes(), kPern + "[GOAL]\r\nTARGET=1000000\r\nFROM=2024/01/01\r\nUNTIL=2024/12/31\r\n");
  EXPECT_EQ(readKeptGoal(tmp.path()).goal, goal);

  // Changed: the same keys in place, no end day an empty value.
  ASSERT_TRUE(writeGoal(tmp.path(), Goal{5, *Date::fromYmd(2025, 2, 3), std::nullopt}));
  EXPECT_EQ(bytes(), kPern + "[GOAL]\r\nTARGET=5\r\nFROM=2025/02/03\r\nUNTIL=\r\n");

  // Clearing keeps the section and its keys with empty values, which read as no goal and give no
  // warning.
  ASSERT_TRUE(clearGoal(tmp.path()));
  EXPECT_EQ(bytes(), kPern + "[GOAL]\r\nTARGET=\r\nFROM=\r\nUNTIL=\r\n");
  const GoalReading cleared = readKeptGoal(tmp.path());
  EXPECT_FALSE(cleared.goal);
  EXPECT_FALSE(cleared.warning);
}

TEST_F(GoalSettingsTest, NeverStartsASettingsFile) {
  EXPECT_FALSE(writeGoal(tmp.path(), goal));
  EXPECT_FALSE(clearGoal(tmp.path()));
  EXPECT_FALSE(settingsFileExists(tmp.path()));
  EXPECT_FALSE(readKeptGoal(tmp.path()).goal);
}

TEST_F(GoalSettingsTest, KeptValuesThatFailTheChecksAreNoGoal) {
  put(kPern + "[GOAL]\r\nTARGET=1000000\r\nFROM=2024/02/30\r\nUNTIL=\r\n");
  const GoalReading read = readKeptGoal(tmp.path());
  EXPECT_FALSE(read.goal);
  EXPECT_EQ(read.warning.value_or(U""), kGoalFromNotADate);
  // The rejected text can still be read as it was kept, though no goal comes of it.
  EXPECT_EQ(readSettings(tmp.path()).goal.from, U"2024/02/30");
}

}  // namespace
}  // namespace nuvelo
