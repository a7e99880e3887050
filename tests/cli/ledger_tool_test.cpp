// nuvelo-ledger: check, export and import over in-memory streams.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/ledger_fixture.h"
#include "diary/day_entry.h"
#include "platform/folder_lock.h"
#include "support/test_platform.h"

namespace nuvelo::testing {
namespace {

using ledger_tool::checkFolder;
using ledger_tool::checkLedgerBytes;
using ledger_tool::checkNowym;
using ledger_tool::Finding;

const std::u32string kFull16(16, kFullSpace);

std::string str(const std::u32string& s) { return toUtf8(s); }

// ---- check -----------------------------------------------------------------

TEST(LedgerCheck, HealthyFolderChecksClean) {
  LedgerFolder f;
  // Months saved out of calendar order, a leap February, a full year elsewhere.
  f.writeLedger(1996, monthBlock(1996, 3, {{5, {U" 69", U"勝利"}}}) + monthBlock(1996, 2, {{29, {U"120", U""}}}) +
                          monthBlock(1996, 1));
  std::string full;
  for (int m = 12; m >= 1; --m) full += monthBlock(1998, m, {{1, {U"005", U"ABCｱｲｳ"}}});
  f.writeLedger(1998, full);
  f.writeLedger(1999, "");  // a year the diary has only opened

  EXPECT_EQ(checkFolder(f.path()), std::vector<Finding>{});
  const ToolRun r = runTool({"check", f.path().string()});
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(r.out, "");
}

struct LedgerAnomaly {
  const char* name;
  std::string bytes;  // REDOZAV/1998.pelrin
  std::size_t record;
  const char* says;
};

std::string withNoteBytes(std::string block, std::size_t day, std::string_view noteBytes) {
  block.replace((day - 1) * kRecordBytes + 5, noteBytes.size(), noteBytes);
  return block;
}

std::string twelveMonths1998() {
  std::string s;
  for (int m = 1; m <= 12; ++m) s += monthBlock(1998, m);
  return s;
}

const LedgerAnomaly kLedgerAnomalies[] = {
    {"TrailingPiece", monthBlock(1998, 12) + "12 5 ", 32, "length 1152 bytes is not a multiple of 37"},
    {"MonthOutOfRange", recordBytes(U"13", U"  5", U""), 1, "month field \"13\" is not 01-12"},
    {"BlankMonthField", monthBlock(1998, 1) + recordBytes(U"  ", U"   ", U""), 32, "month field \"  \" is not 01-12"},
    {"SecondBlockOfMonth", monthBlock(1998, 12) + monthBlock(1998, 11) + monthBlock(1998, 12), 62,
     "another block of month 12 starts here (the first starts at record 1)"},
    {"RunLongerThanMonth", monthBlock(1998, 1) + monthBlock(1998, 1), 32, "another block of month 01"},
    {"ShortBlock", monthBlock(1998, 2).substr(0, 20 * kRecordBytes), 1,
     "the block of month 02 has 20 records, the month has 28 days"},
    {"MoreRecordsThanDays", twelveMonths1998() + recordBytes(U"01", U"   ", U""), 366,
     "the file holds 366 records, the year has 365 days"},
    {"InvalidShiftJisInNote", withNoteBytes(monthBlock(1998, 12), 3, "\x81\x20"), 3,
     "note field holds bytes that are not valid Shift_JIS (byte 1 of the field: 0x81)"},
    {"MinutesWithLetter", monthBlock(1998, 12, {{5, {U"1a ", U""}}}), 5,
     "minutes field \"1a \" is neither right-aligned digits nor blank"},
    {"MinutesLeftAligned", monthBlock(1998, 12, {{7, {U"12 ", U""}}}), 7, "minutes field \"12 \""},
};

class LedgerAnomalyTest : public ::testing::TestWithParam<LedgerAnomaly> {};

TEST_P(LedgerAnomalyTest, IsFoundAndNamedAlone) {
  const LedgerAnomaly& c = GetParam();
  const auto findings = checkLedgerBytes(c.bytes, "1998.pelrin", 1998);
  ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "" : ledger_tool::findingLine(findings[0]));
  EXPECT_EQ(findings[0].file, "REDOZAV/1998.pelrin");
  EXPECT_EQ(findings[0].record, c.record);
  EXPECT_NE(findings[0].what.find(c.says), std::string::npos) << findings[0].what;
}

INSTANTIATE_TEST_SUITE_P(Files, LedgerAnomalyTest, ::testing::ValuesIn(kLedgerAnomalies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LedgerCheck, LeapYearDecidesTheDaysOfFebruaryAndTheYear) {
  // 29 February records are right in 1996 and one too many in 1998's bound.
  EXPECT_TRUE(checkLedgerBytes(monthBlock(1996, 2), "1996.pelrin", 1996).empty());
  std::string leapYear;
  for (int m = 1; m <= 12; ++m) leapYear += monthBlock(1996, m);
  EXPECT_TRUE(checkLedgerBytes(leapYear, "1996.pelrin", 1996).empty());
  // In 1998 the 29th record is a second, one-record block of February.
  const auto f = checkLedgerBytes(monthBlock(1996, 2), "1998.pelrin", 1998);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].record, 29u);
  EXPECT_NE(f[0].what.find("another block of month 02"), std::string::npos);
  EXPECT_EQ(f[1].record, 29u);
  EXPECT_NE(f[1].what.find("the block of month 02 has 1 records, the month has 28 days"), std::string::npos);
}

TEST(LedgerCheck, FileNameThatIsNoYearIsNamed) {
  LedgerFolder f;
  writeBytes(f.path() / "REDOZAV" / "copy.pelrin", monthBlock(1998, 1));
  const auto findings = checkFolder(f.path());
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].file, "REDOZAV/copy.pelrin");
  EXPECT_EQ(findings[0].record, 0u);
}

struct NowymCase {
  const char32_t* nowym;
  const char* says;  // nullptr: healthy
};

const NowymCase kNowymCases[] = {
    {U"199812", nullptr},
    {U"203201", nullptr},
    {U"abcdef", "does not read as a number"},
    {U"", "does not read as a number"},
    {U"1998/12", "does not read as a number"},
    {U"199813", "has the month \"13\""},
    {U"199800", "has the month \"00\""},
    {U"1998", "has the month \"  \""},
    {U"19981", "has the month \"1 \": the diary shows 1998年 1月度"},
    {U"000012", "has the year \"0000\""},
};

class NowymTest : public ::testing::TestWithParam<NowymCase> {};

TEST_P(NowymTest, ReadAsTheStartUpDoes) {
  const NowymCase& c = GetParam();
  const auto findings = checkNowym(c.nowym);
  if (c.says == nullptr) {
    EXPECT_TRUE(findings.empty()) << findings[0].what;
    return;
  }
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].file, "NUVELO.INI");
  EXPECT_NE(findings[0].what.find(c.says), std::string::npos) << findings[0].what;
}

INSTANTIATE_TEST_SUITE_P(Values, NowymTest, ::testing::ValuesIn(kNowymCases));

struct RizumuCase {
  const char32_t* rizumu;
  const char* says;  // nullptr: the settings dialog takes it
};

const RizumuCase kRizumuCases[] = {
    {U"3000", nullptr},
    {U"1000", nullptr},
    {U"4000", nullptr},
    // The diary holds four characters: the dialog opens with "3000".
    {U"30001", nullptr},
    {U"9e99", "RIZUMU \"9e99\" would be refused by the settings dialog"},
    {U"999", "RIZUMU \"999\" would be refused"},
    {U"4001", "RIZUMU \"4001\" would be refused"},
    {U"-300", "RIZUMU \"-300\" would be refused"},
    {U"3.5", "RIZUMU \"3.5\" would be refused"},
    {U"０３０００", "RIZUMU \"０３００\" would be refused"},
    {U"", "RIZUMU \"\" would be refused"},
    {U"  ", "RIZUMU \"\" would be refused"},
};

class RizumuTest : public ::testing::TestWithParam<RizumuCase> {};

TEST_P(RizumuTest, WhatTheSettingsDialogWouldRefuse) {
  const RizumuCase& c = GetParam();
  const auto findings = ledger_tool::checkRizumu(c.rizumu);
  if (c.says == nullptr) {
    EXPECT_TRUE(findings.empty()) << findings[0].what;
    return;
  }
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].file, "NUVELO.INI");
  EXPECT_EQ(findings[0].record, 0u);
  EXPECT_NE(findings[0].what.find(c.says), std::string::npos) << findings[0].what;
}

INSTANTIATE_TEST_SUITE_P(Values, RizumuTest, ::testing::ValuesIn(kRizumuCases));

TEST(LedgerCheck, AHandEditedRizumuIsOneFinding) {
  LedgerFolder f(U"202406", U"9e99");
  const ToolRun r = runTool({"check", f.path().string()});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out,
            "NUVELO.INI: RIZUMU \"9e99\" would be refused by the settings dialog (1000-4000 in half-width digits), "
            "yet every 遍 is counted from it — RIZUMUが設定で入力できる値（半角数字の1000～4000）ではありません\n");
}

TEST(LedgerCheck, MissingNowymKeyAndBrokenLedgerGiveOneLineEach) {
  LedgerFolder f;
  testing::writeSettingsFile(f.path(), {.month = std::nullopt});
  f.writeLedger(1998, recordBytes(U"13", U"  5", U"") + "x");
  const ToolRun r = runTool({"check", f.path().string()});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out,
            "NUVELO.INI: NOWYM \"\" does not read as a number; the diary refuses to start (INIﾌｧｲﾙが壊れています "
            "GetDB_SET) — NOWYMが数値として読めません\n"
            "REDOZAV/1998.pelrin: record 1: month field \"13\" is not 01-12, so no month shows this record — "
            "月の欄が01～12ではありません\n"
            "REDOZAV/1998.pelrin: record 2: length 38 bytes is not a multiple of 37; the last 1 bytes are never "
            "read — 長さが37の倍数ではありません\n");
}

// ---- export ----------------------------------------------------------------

TEST(LedgerExport, RecordedDaysInCalendarOrderAsTheDiaryShowsThem) {
  LedgerFolder f(U"199812", U"3000");
  // March saved before January; a blank day and a day with only a note.
  f.writeLedger(1998,
                monthBlock(1998, 3, {{2, {U" 11", U"　前に空白"}}}) +
                    monthBlock(1998, 1, {{5, {U" 69", U"勝利"}}, {6, {U"   ", U"ひとこと"}}, {7, {U"   ", U""}}}));
  f.writeLedger(1997, monthBlock(1997, 12, {{31, {U"120", U""}}}));
  const ToolRun r = runTool({"export", f.path().string()});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out,
            "\xEF\xBB\xBF"
            "date,weekday,minutes,repetitions,note\r\n"
            "1997-12-31,水,120,6000,\r\n"
            "1998-01-05,月,69,3450,勝利\r\n"
            "1998-01-06,火,,0,ひとこと\r\n"
            "1998-03-02,月,11,550,　前に空白\r\n");
}

TEST(LedgerExport, JsonLinesAndMonthRange) {
  LedgerFolder f(U"199812", U"2400");
  f.writeLedger(1998, monthBlock(1998, 1, {{1, {U" 11", U"あ"}}}) + monthBlock(1998, 2, {{1, {U"  5", U""}}}) +
                          monthBlock(1998, 3, {{1, {U"   ", U"\"Ｑ\""}}}));
  const ToolRun r = runTool({"export", "--format", "json", "--from", "199802", "--to=199803", f.path().string()});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "{\"date\":\"1998-02-01\",\"weekday\":\"日\",\"minutes\":5,\"repetitions\":200,\"note\":\"\"}\n"
      "{\"date\":\"1998-03-01\",\"weekday\":\"日\",\"minutes\":null,\"repetitions\":0,\"note\":\"\\\"Ｑ\\\"\"}\n");
}

TEST(LedgerExport, JsonEscapesControlCharactersAsUnicodeEscapes) {
  // The bytes the tool's JSON lines carry: \u00XX for every control character but
  // \t \n \r (so also 0x08, 0x0C and 0x7F); a typed backslash stays a backslash.
  const std::vector<ledger_tool::ExportedDay> days = {{1998, 12, 1, 3, U"", 0, U"\b\f\x7f\x1f\"\\/\t\n\r"},
                                                      {1998, 12, 2, 4, U"5", 250, U"\\b\\f\\u0008あ"}};
  std::ostringstream out;
  ledger_tool::writeJsonLines(out, days);
  EXPECT_EQ(out.str(),
            "{\"date\":\"1998-12-01\",\"weekday\":\"火\",\"minutes\":null,\"repetitions\":0,"
            "\"note\":\"\\u0008\\u000c\\u007f\\u001f\\\"\\\\/\\t\\n\\r\"}\n"
            "{\"date\":\"1998-12-02\",\"weekday\":\"水\",\"minutes\":5,\"repetitions\":250,"
            "\"note\":\"\\\\b\\\\f\\\\u0008あ\"}\n");
}

// Every character below 0x80 and some beyond, alone and in a note: each line is
// the one nlohmann/json writes for the same object, with the three escapes the
// tool spells its own way, and reads back as the note.
TEST(LedgerExport, JsonLinesAreWhatAJsonLibraryWritesAndReads) {
  std::vector<std::u32string> notes = {U"", U"あいう", U"\uFFFD", U"\U0001F600", U"a\u3000b", U"\"\\\\\""};
  for (char32_t c = 0; c < 0x80; ++c) notes.push_back(std::u32string(1, c) + U"あ" + std::u32string(1, c));
  for (const std::u32string& note : notes) {
    const ledger_tool::ExportedDay day{2099, 12, 31, 5, U"999", 49950, note};
    std::ostringstream out;
    ledger_tool::writeJsonLines(out, {day});
    nlohmann::ordered_json object;
    object["date"] = "2099-12-31";
    object["weekday"] = "木";
    object["minutes"] = 999;
    object["repetitions"] = 49950;
    object["note"] = toUtf8(note);
    std::string want;
    const std::string dumped = object.dump();
    for (std::size_t i = 0; i < dumped.size(); ++i) {
      if (dumped[i] == '\x7f') {
        want += "\\u007f";
      } else if (dumped[i] == '\\') {
        const char next = dumped[++i];
        want += next == 'b' ? "\\u0008" : next == 'f' ? "\\u000c" : std::string{'\\', next};
      } else {
        want += dumped[i];
      }
    }
    EXPECT_EQ(out.str(), want + "\n");
    EXPECT_EQ(nlohmann::json::parse(out.str())["note"], toUtf8(note));
  }
}

TEST(LedgerExport, CsvQuotesFieldsThatNeedIt) {
  // A hand-edited note may hold half-width commas and quotes; CSV must carry them.
  const std::vector<ledger_tool::ExportedDay> days = {{1998, 12, 5, 7, U"5", 250, U"A,\"B"}};
  std::ostringstream out;
  ledger_tool::writeCsv(out, days);
  EXPECT_EQ(out.str(),
            "\xEF\xBB\xBF"
            "date,weekday,minutes,repetitions,note\r\n1998-12-05,土,5,250,\"A,\"\"B\"\r\n");
}

TEST(LedgerExport, ReadsOnlyWhatTheDiaryReads) {
  // A second January block and records past the year's end never show in the diary.
  std::string bytes = monthBlock(1998, 1, {{1, {U"  1", U""}}}) + monthBlock(1998, 1, {{1, {U"  2", U""}}});
  const auto days = ledger_tool::recordedDays(bytes, 1998, U"3000", {});
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].minutes, U"1");
}

TEST(LedgerExport, SkipLabelsLeavesOutDaysThatHoldOnlyALabel) {
  LedgerFolder f(U"202007", U"3000");
  // Saves that took labels for notes: the table's in 1998, the law's of 2020.
  f.writeLedger(1998, monthBlock(1998, 12,
                                 {{11, {U"   ", U"ぺるりんの誕生日"}},
                                  {12, {U"   ", U"ぺるりんの誕生日"}},  // not that day's label: a note
                                  {23, {U" 30", U"天皇誕生日"}}}));     // chanted on a labelled day
  f.writeLedger(2020, monthBlock(2020, 7,
                                 {{19, {U"   ", U"女子青年部結成記念日"}},
                                  {20, {U"   ", U"海の日"}},  // the table's name of the day
                                  {23, {U"   ", U"海の日"}},  // the law's
                                  {24, {U"   ", U"スポーツの日"}},
                                  {25, {U"   ", U"海へ"}}}));
  const ToolRun all = runTool({"export", f.path().string()});
  const ToolRun skipped = runTool({"export", "--skip-labels", f.path().string()});
  EXPECT_EQ(all.exit, 0) << all.err;
  EXPECT_EQ(skipped.exit, 0) << skipped.err;
  EXPECT_EQ(skipped.err, "");
  const std::string header =
      "\xEF\xBB\xBF"
      "date,weekday,minutes,repetitions,note\r\n";
  EXPECT_EQ(all.out, header +
                         "1998-12-11,金,,0,ぺるりんの誕生日\r\n"
                         "1998-12-12,土,,0,ぺるりんの誕生日\r\n"
                         "1998-12-23,水,30,1500,天皇誕生日\r\n"
                         "2020-07-19,日,,0,女子青年部結成記念日\r\n"
                         "2020-07-20,月,,0,海の日\r\n"
                         "2020-07-23,木,,0,海の日\r\n"
                         "2020-07-24,金,,0,スポーツの日\r\n"
                         "2020-07-25,土,,0,海へ\r\n");
  EXPECT_EQ(skipped.out, header +
                             "1998-12-12,土,,0,ぺるりんの誕生日\r\n"
                             "1998-12-23,水,30,1500,天皇誕生日\r\n"
                             "2020-07-25,土,,0,海へ\r\n");
}

TEST(LedgerExport, MissingFolderIsAClearFailure) {
  const ToolRun r = runTool({"export", "/nonexistent/nuvelo-folder"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no such folder: " + shownPath("/nonexistent/nuvelo-folder")), std::string::npos);
}

// ---- import ----------------------------------------------------------------

ToolRun importText(const std::string& csv, const LedgerFolder& f, bool dryRun = false) {
  std::ostringstream out, err;
  ToolRun r;
  r.exit = ledger_tool::runImport(csv, "days.csv", {f.path(), dryRun}, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(LedgerImport, ExportImportExportGivesTheSameCsv) {
  LedgerFolder source(U"199812", U"3000");
  std::string y1998;
  y1998 += monthBlock(1998, 12, {{5, {U"120", U"素晴らしい一日"}}, {6, {U"005", U"ABCｱｲｳ"}}, {31, {U"999", U""}}});
  y1998 += monthBlock(1998, 3, {{1, {U"   ", U"あいうえおかきくけこさしすせそた"}}});
  source.writeLedger(1998, y1998);
  source.writeLedger(1996, monthBlock(1996, 2, {{29, {U"  0", U"閏日"}}}));
  const ToolRun first = runTool({"export", source.path().string()});
  ASSERT_EQ(first.exit, 0) << first.err;

  // The target has the same rate of repetitions but no ledger at all.
  LedgerFolder target(U"199812", U"3000");
  const ToolRun imported = importText(first.out, target);
  EXPECT_EQ(imported.exit, 0) << imported.out << imported.err;
  const ToolRun second = runTool({"export", target.path().string()});
  EXPECT_EQ(second.out, first.out);
  EXPECT_TRUE(checkFolder(target.path()).empty());
}

TEST(LedgerImport, OtherDaysOfTheMonthKeepTheirBytes) {
  LedgerFolder f;
  const std::string before = monthBlock(1998, 11, {{1, {U" 30", U"霜月"}}}) +
                             monthBlock(1998, 12, {{4, {U" 10", U"前"}}, {5, {U" 20", U"元"}}, {6, {U" 30", U"後"}}});
  f.writeLedger(1998, before);
  const ToolRun r = importText("date,minutes,note\r\n1998-12-05,45,新しい\r\n", f);
  EXPECT_EQ(r.exit, 0) << r.out;
  const std::string after = readBytes(f.ledger(1998));
  ASSERT_EQ(after.size(), before.size());  // rewritten in place
  const std::size_t day5 = (30 + 4) * kRecordBytes;
  EXPECT_EQ(after.substr(0, day5), before.substr(0, day5));
  EXPECT_EQ(after.substr(day5, kRecordBytes), recordBytes(U"12", U" 45", U"新しい"));
  EXPECT_EQ(after.substr(day5 + kRecordBytes), before.substr(day5 + kRecordBytes));
}

TEST(LedgerImport, NewMonthIsAppendedAsAWholeBlock) {
  LedgerFolder f;
  const std::string before = monthBlock(1998, 3);
  f.writeLedger(1998, before);
  const ToolRun r = importText("date,weekday,minutes,repetitions,note\n1998-01-31,土,7,350,\n", f);
  EXPECT_EQ(r.exit, 0) << r.out;
  EXPECT_EQ(readBytes(f.ledger(1998)), before + monthBlock(1998, 1, {{31, {U"  7", U""}}}));
}

TEST(LedgerImport, TheWholeCalendarRangeIsAccepted) {
  LedgerFolder f;
  const ToolRun r = importText("date,minutes,note\n1972-01-01,1,\n2033-02-28,2,\n2096-02-29,3,\n2099-12-31,4,\n", f);
  EXPECT_EQ(r.exit, 0) << r.out;
  EXPECT_EQ(readBytes(f.ledger(2033)), monthBlock(2033, 2, {{28, {U"  2", U""}}}));
  EXPECT_EQ(readBytes(f.ledger(2096)), monthBlock(2096, 2, {{29, {U"  3", U""}}}));
  EXPECT_EQ(readBytes(f.ledger(2099)), monthBlock(2099, 12, {{31, {U"  4", U""}}}));
  const ToolRun exported = runTool({"export", "--format", "json", f.path().string()});
  EXPECT_EQ(exported.exit, 0) << exported.err;
  for (const char* date : {"1972-01-01", "2033-02-28", "2096-02-29", "2099-12-31"})
    EXPECT_NE(exported.out.find(date), std::string::npos) << date;
}

TEST(LedgerImport, DryRunWritesNothing) {
  LedgerFolder f;
  const ToolRun r = importText("date,minutes,note\n1998-12-05,45,\n1997-01-01,1,\n", f, true);
  EXPECT_EQ(r.exit, 0);
  EXPECT_NE(r.out.find("days that would be imported: 2 (2 months)"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(f.path() / "REDOZAV"));
}

// ---- import and the folder lock ---------------------------------------------

enum class Holder { Nobody, Another, AnotherForAMoment, NoLockPossible };

struct LockCase {
  const char* name;
  Holder holder;
  std::vector<std::string> options;
  int exit;
  std::string says;  // on stderr
  bool written;      // the day is in the year file and stale temporaries are gone
};

const LockCase kLockCases[] = {
    {"FreeFolder", Holder::Nobody, {}, 0, "", true},
    {"FreeFolderDryRun", Holder::Nobody, {"--dry-run"}, 0, "", false},
    {"HeldByAnother",
     Holder::Another,
     {},
     3,
     "nuvelo-ledger: この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です / the diary folder",
     false},
    {"HeldByAnotherDryRun", Holder::Another, {"--dry-run"}, 3, "is in use by Nuvelo or another nuvelo-ledger", false},
    {"HeldLongerThanTheWait", Holder::Another, {"--wait", "0.2"}, 3, "--wait SECONDS waits for it", false},
    {"ReleasedWithinTheWait", Holder::AnotherForAMoment, {"--wait", "30"}, 0, "", true},
    {"NoLockPossible",
     Holder::NoLockPossible,
     {},
     1,
     "nuvelo-ledger: 記帳フォルダをロックできません / cannot lock the diary folder: open ",
     false},
};

class ImportLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(ImportLockTest, ImportsOnlyUnderTheFolderLock) {
  const LockCase& c = GetParam();
  LedgerFolder f;
  const std::string before = monthBlock(1998, 12, {{1, {U" 10", U"前"}}});
  f.writeLedger(1998, before);
  const auto stale = f.path() / "REDOZAV" / "1998.pelrin.tmp-a1B2c3";
  writeBytes(stale, "left by a killed save");
  const auto csv = f.path() / "days.csv";
  writeBytes(csv, "date,minutes,note\r\n1998-12-05,45,\r\n");

  std::optional<FolderLock> held;
  if (c.holder == Holder::Another || c.holder == Holder::AnotherForAMoment) {
    held.emplace(f.path());
    ASSERT_TRUE(held->held()) << held->error().text();
  }
  if (c.holder == Holder::NoLockPossible) {
#ifdef _WIN32
    std::filesystem::create_directory(f.path() / FolderLock::kFileName);  // the lock file is the lock there
#else
    // The folder itself is locked: one that cannot be opened, as without read permission.
    if (!testing::permissionBitsApply()) GTEST_SKIP() << "permission bits do not stop this process (root)";
    std::filesystem::permissions(f.path(), std::filesystem::perms(0311));
#endif
  }
  std::thread release;
  if (c.holder == Holder::AnotherForAMoment)
    release = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      held.reset();
    });

  std::vector<std::string> args{"import", csv.string()};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back(f.path().string());
  const ToolRun r = runTool(args);
  if (release.joinable()) release.join();

  EXPECT_EQ(r.exit, c.exit) << r.out << r.err;
  if (c.says.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const std::string expected = c.written ? monthBlock(1998, 12, {{1, {U" 10", U"前"}}, {5, {U" 45", U""}}}) : before;
  EXPECT_EQ(readBytes(f.ledger(1998)), expected);
  EXPECT_EQ(std::filesystem::exists(stale), !c.written);
  held.reset();
  if (c.holder != Holder::NoLockPossible) {
    EXPECT_TRUE(FolderLock(f.path()).held()) << "the import kept the lock";
  }
}

INSTANTIATE_TEST_SUITE_P(Lock, ImportLockTest, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedLine {
  const char* name;
  std::string line;  // the CSV line after the header (line 2)
  std::string says;
};

const RefusedLine kRefusedLines[] = {
    {"ImpossibleDate", "1998-02-29,10,", "date \"1998-02-29\" is not a day YYYY-MM-DD of 1972-2099"},
    {"DateWithoutDashes", "19981205,10,", "date \"19981205\""},
    {"DateBeyondCalendar", "2100-01-01,10,", "date \"2100-01-01\""},
    {"DateBeforeCalendar", "1971-12-31,10,", "date \"1971-12-31\""},
    {"ThousandMinutes", "1998-12-05,1000,", str(kMinutesRange)},
    {"NegativeMinutes", "1998-12-05,-5,", str(kMinutesRange)},
    {"LetterInMinutes", "1998-12-05,12a,", str(kMinutesInvalid)},
    {"NoteOutsideTheCodePage", "1998-12-05,10,勝利\xF0\x9F\x98\x80", "the note holds characters that Shift_JIS"},
    {"SeventeenCharacters", "1998-12-05,10,あいうえおかきくけこさしすせそたち", str(kNoteTooLong)},
    {"MinutesCheckedBeforeNote", "1998-12-05,1.5,abc", str(kMinutesInvalid)},
    {"UnclosedQuote", "1998-12-05,10,\"あ", "a quoted field is not closed"},
    {"QuoteInsideField", "1998-12-05,1\"0,", "a quote inside an unquoted field"},
    {"TooFewFields", "1998-12-05,10", "expected 3 fields, found 2"},
    {"NotUtf8", "1998-12-05,10,\x82\xA0", "not valid UTF-8"},
};

class RefusedLineTest : public ::testing::TestWithParam<RefusedLine> {};

TEST_P(RefusedLineTest, IsReportedWithItsLineAndNothingIsWritten) {
  LedgerFolder f;
  const ToolRun r = importText("date,minutes,note\r\n" + GetParam().line + "\r\n", f);
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find("days.csv: line 2: " + GetParam().says), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(f.ledger(1998)));
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedLineTest, ::testing::ValuesIn(kRefusedLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LedgerImport, MixedFileReportsPhysicalLinesAndWritesTheRest) {
  LedgerFolder f;
  const auto csv = readWholeFile(std::filesystem::path(NUVELO_TEST_DATA) / "cli" / "mixed.csv");
  ASSERT_TRUE(csv);
  const ToolRun r = importText(*csv, f);
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out, "days.csv: line 3: " + str(kMinutesRange) + "\n" +
                       "days.csv: line 5: expected 3 fields, found 4 — 欄の数が見出しと違います\n"
                       "days.csv: line 7: notice: " +
                       str(kNoteNotFullWidth) + " — imported as it stands / そのまま取り込みます\n" +
                       "days.csv: line 9: the date 1998-12-01 is already on line 2 — 同じ日付が2行目にあります\n"
                       "days.csv: 取り込んだ日 / days imported: 3 (1 month), 拒否 / refused: 3\n");
  EXPECT_EQ(readBytes(f.ledger(1998)),
            monthBlock(1998, 12, {{1, {U" 30", U"一日目"}}, {2, {U" 40", U""}}, {5, {U"  5", U"複数\r\n行"}}}));
}

// Faults import once had, each with the whole outcome: report, status, file.
struct ImportMend {
  const char* name;
  std::string before;  // REDOZAV/1998.pelrin; empty: no file
  std::string csv;     // after the header line
  std::string report;  // everything on stdout
  int exit;
  std::string after;  // the file afterwards; empty: no file
};

const std::string kHugeMinutes = "1" + std::string(400, '0');

const ImportMend kImportMends[] = {
    {"MinutesOfHundredsOfDigits", "", "1998-12-05," + kHugeMinutes + ",\r\n",
     "days.csv: line 2: minutes \"" + kHugeMinutes +
         "\" have more than 3 digits — 「分」は3桁までです\n"
         "days.csv: 取り込んだ日 / days imported: 0 (0 months), 拒否 / refused: 1\n",
     1, ""},
    {"MinutesCutToThreeDigits", "", "1998-12-05,0005,\r\n",
     "days.csv: line 2: minutes \"0005\" have more than 3 digits — 「分」は3桁までです\n"
     "days.csv: 取り込んだ日 / days imported: 0 (0 months), 拒否 / refused: 1\n",
     1, ""},
    {"UnclosedQuoteHidesNoLaterLine", "", "1998-12-05,10,\"あ\r\n1998-12-06,20,い\r\n1998-12-07,1000,\r\n",
     "days.csv: line 2: a quoted field is not closed — 引用符が閉じていません\n"
     "days.csv: line 4: 「分」に入力できる値は0～999です\n"
     "days.csv: 取り込んだ日 / days imported: 1 (1 month), 拒否 / refused: 2\n",
     1, monthBlock(1998, 12, {{6, {U" 20", U"い"}}})},
    {"LeadingFullWidthSpaceStays", "", "1998-12-05,10,　あ\r\n",
     "days.csv: 取り込んだ日 / days imported: 1 (1 month), 拒否 / refused: 0\n", 0,
     monthBlock(1998, 12, {{5, {U" 10", U"　あ"}}})},
    {"LegacyNoteIsANotice", "", "1998-12-05,,Abc 1\r\n",
     "days.csv: line 2: notice: 「ひとこと」に全角文字以外のものが含まれています — imported as it stands / "
     "そのまま取り込みます\n"
     "days.csv: 取り込んだ日 / days imported: 1 (1 month), 拒否 / refused: 0\n",
     0, monthBlock(1998, 12, {{5, {U"   ", U"Abc 1"}}})},
    {"ShortLastRecordIsNeverOverwritten", monthBlock(1998, 11) + "12 5 ", "1998-12-05,10,\r\n1998-11-02,3,\r\n",
     "days.csv: line 2: REDOZAV/1998.pelrin: the last 5 bytes are a piece of a record; month 12 would be written "
     "over them; see nuvelo-ledger check — 最後のレコードが37バイトに足りません\n"
     "days.csv: 取り込んだ日 / days imported: 1 (1 month), 拒否 / refused: 1\n",
     1, monthBlock(1998, 11, {{2, {U"  3", U""}}}) + "12 5 "},
};

class ImportMendTest : public ::testing::TestWithParam<ImportMend> {};

TEST_P(ImportMendTest, HasExactlyThisOutcome) {
  const ImportMend& c = GetParam();
  LedgerFolder f;
  if (!c.before.empty()) f.writeLedger(1998, c.before);
  const ToolRun r = importText("date,minutes,note\r\n" + c.csv, f);
  EXPECT_EQ(r.out, c.report);
  EXPECT_EQ(r.exit, c.exit);
  EXPECT_EQ(std::filesystem::exists(f.ledger(1998)), !c.after.empty());
  EXPECT_EQ(readBytes(f.ledger(1998)), c.after);
}

INSTANTIATE_TEST_SUITE_P(Faults, ImportMendTest, ::testing::ValuesIn(kImportMends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LedgerImport, LegacyNotesComeBackByteForByte) {
  // Notes as old files hold them: saved labels with half-width letters,
  // leading blanks of both kinds, a half-width space before the fill.
  LedgerFolder source;
  const std::string y1998 =
      monthBlock(1998, 1, {{1, {U"   ", U"Happy New Year"}}, {2, {U" 10", U"　あ"}}, {3, {U"  5", U" x "}}}) +
      monthBlock(1998, 5, {{3, {U"005", U"ｹﾝﾎﾟｳ Day"}}});
  source.writeLedger(1998, y1998);
  const ToolRun first = runTool({"export", source.path().string()});
  ASSERT_EQ(first.exit, 0) << first.err;
  LedgerFolder target;
  const ToolRun imported = importText(first.out, target);
  EXPECT_EQ(imported.exit, 0) << imported.out;
  EXPECT_EQ(readBytes(target.ledger(1998)), y1998);
  EXPECT_EQ(runTool({"export", target.path().string()}).out, first.out);
}

TEST(LedgerImport, DashReadsStandardInput) {
  LedgerFolder f;
  std::istringstream in("date,minutes,note\r\n1998-12-05,45,\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(ledger_tool::run({"import", "-", f.path().string()}, in, out, err), 0) << out.str() << err.str();
  EXPECT_EQ(out.str(), "-: 取り込んだ日 / days imported: 1 (1 month), 拒否 / refused: 0\n");
  EXPECT_EQ(readBytes(f.ledger(1998)), monthBlock(1998, 12, {{5, {U" 45", U""}}}));
}

TEST(LedgerImport, MonthWithUndecodableBytesIsLeftAlone) {
  LedgerFolder f;
  const std::string before = withNoteBytes(monthBlock(1998, 12), 3, "\x81\x20");
  f.writeLedger(1998, before);
  const ToolRun r = importText("date,minutes,note\n1998-12-05,45,\n", f);
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find("line 2: REDOZAV/1998.pelrin: month 12 holds bytes that would change"), std::string::npos)
      << r.out;
  EXPECT_EQ(readBytes(f.ledger(1998)), before);
}

TEST(LedgerImport, FullYearFileLeavesNoRoomForANewMonth) {
  LedgerFolder f;
  std::string before;
  for (int m = 1; m <= 11; ++m) before += monthBlock(1998, m);
  before += monthBlock(1998, 1);  // a stray copy takes December's place
  before.resize(365 * kRecordBytes);
  f.writeLedger(1998, before);
  const ToolRun r = importText("date,minutes,note\n1998-12-05,45,\n", f);
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find("month 12 has no room"), std::string::npos) << r.out;
  EXPECT_EQ(readBytes(f.ledger(1998)), before);
}

TEST(LedgerImport, HeaderMustNameTheColumns) {
  LedgerFolder f;
  for (const std::string csv : {"", "date,minutes\n1998-12-05,1\n", "date,minutes,note,extra\n", "\"date,minutes\n"}) {
    const ToolRun r = importText(csv, f);
    EXPECT_EQ(r.exit, 1) << csv;
    EXPECT_FALSE(r.err.empty()) << csv;
  }
}

// ---- command line ----------------------------------------------------------

class UsageErrorTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageErrorTest, ExitsWithTwo) {
  const ToolRun r = runTool(GetParam());
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(r.err.empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageErrorTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"list"},
                                           std::vector<std::string>{"check", "--verbose"},
                                           std::vector<std::string>{"check", "a", "b"},
                                           std::vector<std::string>{"export", "--format", "xml"},
                                           std::vector<std::string>{"export", "--format"},
                                           std::vector<std::string>{"export", "--from", "199813"},
                                           std::vector<std::string>{"export", "--to", "1998-12"},
                                           std::vector<std::string>{"export", "--from", "199901", "--to", "199812"},
                                           std::vector<std::string>{"import"},
                                           std::vector<std::string>{"import", "--dry-run"},
                                           std::vector<std::string>{"import", "--dry-run=yes", "a.csv"},
                                           std::vector<std::string>{"import", "a.csv", "b", "c"}));

TEST(LedgerCommandLine, HelpOfEveryCommandIsInJapaneseAndEnglish) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"check", "--help"}, {"export", "-h"}, {"import", "--help"}}) {
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.exit, 0) << args[0];
    EXPECT_NE(r.out.find("使い方"), std::string::npos) << args[0];
    EXPECT_NE(r.out.find("Usage"), std::string::npos) << args[0];
  }
}

TEST(LedgerCommandLine, MissingFolderOrFileIsReportedNotACrash) {
  const ToolRun check = runTool({"check", "/nonexistent/nuvelo-folder"});
  EXPECT_EQ(check.exit, 1);
  EXPECT_NE(check.err.find("no such folder"), std::string::npos);
  const ToolRun import = runTool({"import", "/nonexistent/days.csv"});
  EXPECT_EQ(import.exit, 1);
  EXPECT_NE(import.err.find("no such file: " + shownPath("/nonexistent/days.csv")), std::string::npos);
  LedgerFolder f;
  const ToolRun folderAsCsv = runTool({"import", f.path().string(), f.path().string()});
  EXPECT_EQ(folderAsCsv.exit, 1);
  EXPECT_NE(folderAsCsv.err.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace nuvelo::testing
