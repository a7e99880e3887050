// nuvelo-ledger stats, and the goal finding of check.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/ledger_fixture.h"

namespace nuvelo::testing {
namespace {

using Json = nlohmann::json;

// ---- check: [GOAL] ---------------------------------------------------------

struct GoalFindingCase {
  const char* name;
  // Goes in directly after the section header, so each line brings its own CRLF.
  const char* goal;  // the [GOAL] lines
  // Looked for as a part of the output, so a row may give only the piece that tells its finding
  // from the others.
  const char* says;  // nullptr: no finding
};

// A goal whose values are all empty or missing is no goal and gives no finding, but one filled
// value is enough to have it checked: OnlyAnEndDay is told about its target. ZeroTarget spells out
// the start of the line as well, where the absent UNTIL is shown as an empty value. NotARealDay
// works because 2023 is no leap year.
const GoalFindingCase kGoalFindingCases[] = {
    {"Healthy", "TARGET=1000000\r\nFROM=2024/01/01\r\nUNTIL=2024/12/31\r\n", nullptr},
    {"NoEndDay", "TARGET=5\r\nFROM=2024/01/01\r\nUNTIL=\r\n", nullptr},
    {"Cleared", "TARGET=\r\nFROM=\r\nUNTIL=\r\n", nullptr},
    {"NoKeys", "", nullptr},
    {"ZeroTarget", "TARGET=0\r\nFROM=2024/01/01\r\n",
     "NUVELO.INI: [GOAL] TARGET=\"0\" FROM=\"2024/01/01\" UNTIL=\"\" fails the goal's checks, so the diary shows no "
     "goal — 「目標遍数」に入力できる値は1～999999999です"},
    {"NotARealDay", "TARGET=10\r\nFROM=2023/02/29\r\n", "「開始日」に正しい日付(YYYY/MM/DD)を入力してください"},
    {"EndBeforeStart", "TARGET=10\r\nFROM=2024/01/02\r\nUNTIL=2024/01/01\r\n",
     "「終了日」は「開始日」以降の日付にしてください"},
    {"OnlyAnEndDay", "UNTIL=2024/01/01\r\n", "「目標遍数」に入力できる値は"},
};

class GoalFindingTest : public ::testing::TestWithParam<GoalFindingCase> {};

TEST_P(GoalFindingTest, OneLineForValuesThatFailTheChecks) {
  const GoalFindingCase& c = GetParam();
  LedgerFolder f;
  const std::string ini = readBytes(f.path() / "NUVELO.INI");
  // Appends to the settings the folder came with, so that check finds nothing else to report. This
  // needs a file that ends with a line break and has no [GOAL] section yet.
  writeBytes(f.path() / "NUVELO.INI", ini + "[GOAL]\r\n" + c.goal);
  const ToolRun r = runTool({"check", f.path().string()});
  if (c.says == nullptr) {
    EXPECT_EQ(r.exit, 0) << r.out;
    // The rows without a finding also show that the folder itself gives none, so the single line
    // counted below can only be about the goal.
    EXPECT_EQ(r.out, "");
    return;
  }
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  // One line break means one finding, even where several values are wrong: OnlyAnEndDay lacks both
  // the target and the start day.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Values, GoalFindingTest, ::testing::ValuesIn(kGoalFindingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stats -----------------------------------------------------------------

// RIZUMU 3000: 50 遍 a minute. The last day of 2023, then three days across
// the end of a leap February; a goal from 1 January to 10 March.
class StatsTest : public ::testing::Test {
 protected:
  StatsTest() : folder(U"202403", U"3000") {
    folder.writeLedger(2023, monthBlock(2023, 12, {{31, {U" 10", U"大晦日"}}}));
    // The 999 minutes on 2 March lie after the --today most tests use. If they leaked into a sum,
    // the total would be 1219 minutes instead of 220.
    folder.writeLedger(2024, monthBlock(2024, 2, {{28, {U" 30", U""}}, {29, {U" 60", U""}}}) +
                                 monthBlock(2024, 3, {{1, {U"120", U""}}, {2, {U"999", U"明日"}}}));
    setGoal("TARGET=20000\r\nFROM=2024/01/01\r\nUNTIL=2024/03/10\r\n");
  }
  // Replaces the goal on disk, so it can be called repeatedly in one test. Everything from [GOAL]
  // to the end of the file is cut off first, which means that no section may follow it. If the
  // header is not found, find gives npos, substr keeps the whole file and the section is appended.
  void setGoal(const std::string& lines) const {
    writeSettingsIn(folder.path(), "GOAL", {});  // keeps the file as it is
    const std::string ini = readBytes(folder.path() / "NUVELO.INI");
    const std::size_t at = ini.find("[GOAL]");
    writeBytes(folder.path() / "NUVELO.INI", ini.substr(0, at) + "[GOAL]\r\n" + lines);
  }
  // Runs stats with JSON output on the fixture's folder and returns the parsed result. The
  // arguments are taken by value because the command goes in front of them and the folder behind.
  Json json(std::vector<std::string> args) const {
    args.insert(args.begin(), {"stats", "--format", "json"});
    args.push_back(folder.path().string());
    const ToolRun r = runTool(args);
    // Cannot be an ASSERT, which returns without a value and so does not compile in a function
    // that returns one. Output that is not JSON makes the parse below throw, which fails the test
    // too.
    EXPECT_EQ(r.exit, 0) << r.err;
    return Json::parse(r.out);
  }
  LedgerFolder folder;
};

TEST_F(StatsTest, JsonHoldsEveryFigureWithTheDayAfterTodayLeftOut) {
  // The goal's figures for 1 March: 210 minutes since 1 January at 50 遍 make 10500, leaving 9500.
  // From 1 to 10 March, today included, are 10 days, so 950 a day or 19 minutes. The last 30 days,
  // 1 February to 1 March, hold 10500, a pace of 350 a day. 9500 at that pace takes 28 days
  // counted from today, which ends on 28 March, after the end day, hence unreachable.
  const Json j = json({"--today", "2024-03-01"});
  const Json expected = Json::parse(R"({
    "total_minutes": 220, "total_repetitions": 11000, "days_chanted": 4, "current_streak": 3,
    "longest_streak": {"days": 3, "from": "2024-02-28", "to": "2024-03-01"},
    "years": [{"year": 2023, "minutes": 10, "repetitions": 500, "days_chanted": 1},
              {"year": 2024, "minutes": 210, "repetitions": 10500, "days_chanted": 3}],
    "months": [{"month": "2023-12", "minutes": 10, "repetitions": 500, "days_chanted": 1},
               {"month": "2024-01", "minutes": 0, "repetitions": 0, "days_chanted": 0},
               {"month": "2024-02", "minutes": 90, "repetitions": 4500, "days_chanted": 2},
               {"month": "2024-03", "minutes": 120, "repetitions": 6000, "days_chanted": 1}],
    "goal": {"target": 20000, "from": "2024-01-01", "until": "2024-03-10", "reached": 10500, "remaining": 9500,
             "per_day_needed": 950, "minutes_per_day_needed": 19, "projected": "2024-03-28",
             "unreachable": true}})");
  // The months run without a gap from the first recorded one to today's, so January 2024 stands
  // there with zeros.
  EXPECT_EQ(j, expected) << j.dump(2);
  // The fields in the order of the list.
  const auto ordered = nlohmann::ordered_json::parse(
      runTool({"stats", "--format=json", "--today", "2024-03-01", folder.path().string()}).out);
  // Json sorts its keys, so the comparison above cannot see their order; ordered_json keeps them
  // as printed.
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"total_minutes", "total_repetitions", "days_chanted", "current_streak",
                                            "longest_streak", "years", "months", "goal"}));
}

struct StatsCase {
  const char* name;
  std::vector<std::string> args;  // besides --format json and the folder
  const char* goal;               // [GOAL] lines; nullptr keeps the fixture's
  // Picks the one value the row is about; /months/11 is the twelfth month of the list.
  const char* pointer;            // a JSON pointer into the output
  const char* value;              // the JSON it must hold
};

// With --year 2023 the lists cover that year alone, all twelve months of it, while the total stays
// at 220 minutes from both years. On 2 March the 999-minute day counts as well, so the streak is
// 28 and 29 February and 1 and 2 March, 4 days. On 4 March both today and yesterday are empty and
// it is 0. A reached goal has 0 remaining, never a negative number: 10500 against a target of 100.
const StatsCase kStatsCases[] = {
    {"YearLimitsOnlyTheLists",
     {"--year", "2023", "--today", "2024-03-01"},
     nullptr,
     "/months/11",
     R"({"month": "2023-12", "minutes": 10, "repetitions": 500, "days_chanted": 1})"},
    {"YearListsHaveTwelveMonths", {"--year", "2023", "--today", "2024-03-01"}, nullptr, "/total_minutes", "220"},
    {"AYearAfterTodayHasEmptyLists", {"--year", "2025", "--today", "2024-03-01"}, nullptr, "/years", "[]"},
    {"TodayEmptyTheStreakEndsYesterday", {"--today", "2024-03-02"}, nullptr, "/current_streak", "4"},
    {"AGapOfOneDayEndsTheStreak", {"--today", "2024-03-04"}, nullptr, "/current_streak", "0"},
    {"NoEndDayNoDailyNeed",
     {"--today", "2024-03-01"},
     "TARGET=20000\r\nFROM=2024/01/01\r\n",
     "/goal/per_day_needed",
     "null"},
    {"EndDayPassed",
     {"--today", "2024-03-01"},
     "TARGET=20000\r\nFROM=2024/01/01\r\nUNTIL=2024/02/01\r\n",
     "/goal/per_day_needed",
     "null"},
    {"ReachedGoal",
     {"--today", "2024-03-01"},
     "TARGET=100\r\nFROM=2024/01/01\r\n",
     "/goal",
     R"({"target": 100, "from": "2024-01-01", "until": null, "reached": 10500, "remaining": 0,
         "per_day_needed": null, "minutes_per_day_needed": null, "projected": null, "unreachable": false})"},
    {"PaceZeroNoProjection", {"--today", "2024-05-01"}, nullptr, "/goal/projected", "null"},
    // Ended on 29 February: 1 and 2 March are not the goal's.
    {"EndedGoalCountsOnlyItsDays",
     {"--today", "2024-03-02"},
     "TARGET=20000\r\nFROM=2024/01/01\r\nUNTIL=2024/02/29\r\n",
     "/goal",
     R"({"target": 20000, "from": "2024-01-01", "until": "2024-02-29", "reached": 4500, "remaining": 15500,
         "per_day_needed": null, "minutes_per_day_needed": null, "projected": null, "unreachable": false})"},
    // Starting after today: 3500 over its own ten days, and at 350 a day it is met on its last.
    {"StartsAfterToday",
     {"--today", "2024-03-01"},
     "TARGET=3500\r\nFROM=2024/03/05\r\nUNTIL=2024/03/14\r\n",
     "/goal",
     R"({"target": 3500, "from": "2024-03-05", "until": "2024-03-14", "reached": 0, "remaining": 3500,
         "per_day_needed": 350, "minutes_per_day_needed": 7, "projected": "2024-03-14", "unreachable": false})"},
    {"GoalFailingTheChecksIsNull", {"--today", "2024-03-01"}, "TARGET=0\r\nFROM=2024/01/01\r\n", "/goal", "null"},
    {"ClearedGoalIsNull", {"--today", "2024-03-01"}, "TARGET=\r\nFROM=\r\nUNTIL=\r\n", "/goal", "null"},
};

// Takes WithParamInterface, not TestWithParam, because StatsTest already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class StatsCaseTest : public StatsTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(StatsCaseTest, Figure) {
  const StatsCase& c = GetParam();
  if (c.goal) setGoal(c.goal);
  const Json j = json(c.args);
  // at throws when the pointer leads nowhere, so a row expecting null needs the field to be
  // present and null, not left out.
  EXPECT_EQ(j.at(Json::json_pointer(c.pointer)), Json::parse(c.value)) << j.dump(2);
  // A row holds one pointer and one value, so its second check is tied to the row's name. Renaming
  // the row would silently drop this check.
  if (std::string(c.name) == "YearListsHaveTwelveMonths") {
    EXPECT_EQ(j.at("months").size(), 12u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StatsCaseTest, ::testing::ValuesIn(kStatsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatsTest, TextIsBilingual) {
  const ToolRun r = runTool({"stats", "--today", "2024-03-01", folder.path().string()});
  EXPECT_EQ(r.exit, 0);
  // The lines are looked for one by one, so their order in the output is not tested. The figures
  // are those of the JSON test for the same day.
  for (const char* line :
       {"合計 / total: 220 分 / min, 11000 遍, 4 日 / days\n",
        "最長の連続 / longest streak: 3 日 / days (2024-02-28 – 2024-03-01)\n",
        "  達成 / reached: 10500 遍, 残り / remaining: 9500 遍\n", "  1日あたり / needed a day: 950 遍 (19 分 / min)\n",
        "  達成見込み / projected: 2024-03-28\n",
        "  このペースでは終了日に間に合いません / cannot be met by the end day at the pace of the last 30 days\n",
        "  2024-02: 90 分 / min, 4500 遍, 2 日 / days\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // Nearly 100 million 遍 a day would be needed over the 10 days left, while 24 hours at 50 a
  // minute give 72000.
  setGoal("TARGET=999999999\r\nFROM=2024/01/01\r\nUNTIL=2024/03/10\r\n");
  const ToolRun beyond = runTool({"stats", "--today", "2024-03-01", folder.path().string()});
  EXPECT_NE(
      beyond.out.find("  1日24時間でも終了日に間に合いません / cannot be met by the end day even at 24 hours a day\n"),
      std::string::npos)
      << beyond.out;
  // The first day after the end day of 10 March.
  const ToolRun ended = runTool({"stats", "--today", "2024-03-11", folder.path().string()});
  EXPECT_NE(ended.out.find("  終了日を過ぎました / the end day has passed\n"), std::string::npos) << ended.out;
  // Leaves the [GOAL] header with no keys under it.
  setGoal("");
  const ToolRun none = runTool({"stats", "--today", "2024-05-01", folder.path().string()});
  EXPECT_NE(none.out.find("目標 / goal: 目標未設定 / no goal\n"), std::string::npos) << none.out;
}

TEST(StatsUsage, BadOptionsAreUsageErrors) {
  LedgerFolder f;
  // The arguments alone decide these cases. A value can have the right form and still be refused,
  // as the year 0000 and 30 February are, and the slashes used in NUVELO.INI are not accepted for
  // --today.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--format", "csv"}, "--format は text か json です / --format is text or json, not \"csv\""},
      {{"--year", "98"}, "--year needs YYYY, not \"98\""},
      {{"--year", "0000"}, "--year needs YYYY"},
      {{"--today", "2024-02-30"}, "--today needs YYYY-MM-DD, not \"2024-02-30\""},
      {{"--today", "2024/03/01"}, "--today needs YYYY-MM-DD"},
      {{"--today"}, "--today に値がありません / --today needs a value"},
      {{"--week", "1"}, "unknown option: --week"},
      {{"a", "b"}, "too many arguments: b"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"stats"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.exit, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Help that was asked for is a success and goes to the output, not to the error text.
  const ToolRun help = runTool({"stats", "--help"});
  EXPECT_EQ(help.exit, 0);
  EXPECT_NE(help.out.find("--today"), std::string::npos);
}

TEST(StatsFolder, MissingFolderOrSettingsFile) {
  LedgerFolder noSettings(U"", U"");
  noSettings.writeLedger(2024, monthBlock(2024, 1, {{1, {U" 60", U""}}}));
  const ToolRun r = runTool({"stats", "--format", "json", "--today", "2024-01-01", noSettings.path().string()});
  EXPECT_EQ(r.exit, 0);
  EXPECT_NE(r.err.find("no NUVELO.INI, so repetitions are 0"), std::string::npos) << r.err;
  const Json j = Json::parse(r.out);
  // Minutes come from the ledger alone, so they are counted in full while the repetitions, which
  // need the rate, are 0.
  EXPECT_EQ(j.at("total_minutes"), 60);
  EXPECT_EQ(j.at("total_repetitions"), 0);

  const ToolRun missing = runTool({"stats", (noSettings.path() / "nowhere").string()});
  // A missing folder ends with 1, unlike the usage errors with 2, and prints nothing that could be
  // taken for a result.
  EXPECT_EQ(missing.exit, 1);
  EXPECT_EQ(missing.out, "");
}

TEST(StatsFolder, RizumuIsReadAsTheDiaryReadsIt) {
  // Only the first four characters count: "30001" is 3000 an hour.
  LedgerFolder f(U"202401", U"30001");
  f.writeLedger(2024, monthBlock(2024, 1, {{1, {U"  6", U""}}}));
  const ToolRun r = runTool({"stats", "--format", "json", "--today", "2024-01-01", f.path().string()});
  // 6 minutes at 3000 an hour are 300; reading all five digits would give about 3000.
  EXPECT_EQ(Json::parse(r.out).at("total_repetitions"), 300) << r.out;
}

}  // namespace
}  // namespace nuvelo::testing
