#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "codepage/sjis.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "diary/month_store.h"
#include "ledger/ledger_file.h"
#include "support/diary_fixture.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "text/field.h"

namespace nuvelo {
namespace {

using testing::DiaryOnTempFolder;
using testing::FakeWindows;
using testing::TempFolder;

const std::u32string kNoNote(16, kFullSpace);

std::string recordBytes(const char* month, const char* minutes3, std::u32string_view note = U"") {
  DayRecord r = DayRecord::blank();
  r.Month = fromUtf8(month);
  r.Minutes = fromUtf8(minutes3);
  if (!note.empty()) r.Note = fullWidthFilled(note, 16);
  return encodeRecord(r);
}

// A month block of `days` records; minutes[d-1] for the first days given.
std::string block(const char* month, int days, std::initializer_list<const char*> minutes) {
  std::string out;
  auto it = minutes.begin();
  for (int d = 1; d <= days; ++d) out += recordBytes(month, it != minutes.end() ? *it++ : "   ");
  return out;
}

class MonthPageTest : public DiaryOnTempFolder {
 protected:
  void writeYear(const char* year, const std::string& bytes) {
    std::ofstream(ledger(fromUtf8(year)), std::ios::binary) << bytes;
  }
  void build(const char32_t* cym) { show(cym); }
  int visibleLines() const {
    int n = 0;
    for (int d = 1; d <= 31; ++d) n += diary.page.day(d).visible ? 1 : 0;
    return n;
  }
};

TEST_F(MonthPageTest, DaysOfTheMonthDecideTheVisibleLines) {
  struct Case {
    const char32_t* cym;
    int days;
    const char32_t* caption;
  };
  for (const Case& c : {Case{U"199902", 28, U"1999年 2月度"}, Case{U"199602", 29, U"1996年 2月度"},
                        Case{U"199604", 30, U"1996年 4月度"}, Case{U"199812", 31, U"1998年12月度"},
                        Case{U"203602", 29, U"2036年 2月度"}, Case{U"196802", 29, U"1968年 2月度"},
                        Case{U"210002", 28, U"2100年 2月度"}}) {
    build(c.cym);
    EXPECT_EQ(diary.state.yearMonth->days(), c.days) << toUtf8(c.cym);
    EXPECT_EQ(visibleLines(), c.days) << toUtf8(c.cym);
    EXPECT_EQ(diary.page.caption, c.caption);
    EXPECT_TRUE(diary.page.builtForRealMonth);
  }
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MonthPageTest, HiddenLinesKeepTheirOldText) {
  build(U"199812");
  const std::u32string line30 = dayLineText(30, diary.page.day(30));
  build(U"199902");
  EXPECT_FALSE(diary.page.day(30).visible);
  EXPECT_EQ(dayLineText(30, diary.page.day(30)), line30);
  build(U"199903");
  EXPECT_TRUE(diary.page.day(30).visible);
  EXPECT_EQ(dayLineText(30, diary.page.day(30)).substr(0, 5), U"30 火 ");
}

TEST_F(MonthPageTest, BlankSaturdayLineIsBlueCharacterForCharacter) {
  build(U"199812");
  const PageDay& l = diary.page.day(5);
  EXPECT_EQ(lineText(5), U" 5 土    分     0遍 " + kNoNote);
  EXPECT_EQ(lineText(5).size(), 33u);
  EXPECT_EQ(l.colour, LineColour::Blue);
  EXPECT_EQ(diary.page.day(6).colour, LineColour::Red);    // Sunday
  EXPECT_EQ(diary.page.day(7).colour, LineColour::Black);  // Monday
}

// Exact for whole minutes; a count of more than five digits shows its first five.
TEST_F(MonthPageTest, RepetitionsAreExactAndTruncated) {
  struct Case {
    double rate;
    const char* minutes;
    const char32_t* column;
  };
  for (const Case& c : {Case{3000, " 69", U" 3450"}, Case{2400, " 11", U"  440"}, Case{3000, " 25", U" 1250"},
                        Case{3000, "120", U" 6000"}, Case{3000, "  0", U"    0"},
                        Case{9999, "999", U"16648"} /* 166483: first five digits */}) {
    writeYear("1998", block("12", 31, {c.minutes}));
    diary.state.rate = c.rate;
    build(U"199812");
    EXPECT_EQ(dayLineText(1, diary.page.day(1)).substr(5, 12), fromUtf8(c.minutes) + U"分 " + c.column + U"遍 ");
  }
}

// 69, 138 and 999 minutes are each one 遍 short in binary floating point; the
// day lines must add up to the month's total.
TEST_F(MonthPageTest, DayLinesAddUpToTheMonthTotal) {
  writeYear("1998", block("12", 31, {" 69", "138", "999", " 11", " 47"}));
  build(U"199812");
  std::int64_t sum = 0;
  for (int d = 1; d <= 31; ++d) sum += integerValueOf(charsAt(lineText(d), 11, 15));
  EXPECT_EQ(sum, 3450 + 6900 + 49950 + 550 + 2350);
  EXPECT_EQ(diary.page.totalRepetitions, U"月計 " + groupedText(sum) + U"遍");
}

TEST_F(MonthPageTest, MonthTotals) {
  build(U"199812");
  EXPECT_EQ(diary.page.totalTime, U"月計 0時間 0分");
  EXPECT_EQ(diary.page.totalRepetitions, U"月計 0遍");

  writeYear("1998", block("12", 31, {"600", "120", "  5"}));
  build(U"199812");
  EXPECT_EQ(diary.page.totalTime, U"月計 12時間 5分");
  EXPECT_EQ(diary.page.totalRepetitions, U"月計 36,250遍");
}

TEST_F(MonthPageTest, NoteOfTheRecordFillsTheNoteColumn) {
  std::string bytes = recordBytes("12", "120", U"よい日");
  writeYear("1998", bytes + block("12", 30, {}));
  build(U"199812");
  EXPECT_EQ(dayLineText(1, diary.page.day(1)), U" 1 火 120分  6000遍 よい日" + std::u32string(13, kFullSpace));
}

// Each mark a line's colour or background stands for, and how they join.
TEST(DayDescription, SaysTheColourAndTheMarks) {
  const auto day = [](int weekday, bool holiday, std::u32string holidayName, std::u32string anniversary, bool today) {
    PageDay d;
    d.written = true;
    d.weekday = weekday;
    d.holiday = holiday;
    d.holidayName = std::move(holidayName);
    d.anniversaryName = std::move(anniversary);
    d.today = today;
    return d;
  };
  const struct {
    PageDay day;
    std::u32string said;
  } cases[] = {
      {day(2, false, U"", U"", false), U""},
      {day(1, false, U"", U"", false), U"日曜"},
      {day(7, false, U"", U"", false), U"土曜"},
      {day(3, true, U"", U"", false), U"祝日"},
      {day(3, true, U"文化の日", U"", false), U"祝日: 文化の日"},
      {day(4, false, U"", U"婦人部の日", false), U"記念日: 婦人部の日"},
      {day(5, false, U"", U"", true), U"今日"},
      {day(1, true, U"憲法記念日", U"ｒｕｒｉの日", true), U"日曜、祝日: 憲法記念日、記念日: ｒｕｒｉの日、今日"},
      {day(7, true, U"秋分の日", U"", false), U"土曜、祝日: 秋分の日"},
  };
  for (const auto& c : cases) EXPECT_EQ(dayDescription(c.day), c.said) << toUtf8(c.said);
}

TEST_F(MonthPageTest, MonthOutsideTheYearIsReportedAndNeverSaved) {
  build(U"199812");
  build(U"199813");
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, U"DB一般ｴﾗｰ GetDB_SET");
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  EXPECT_FALSE(diary.page.builtForRealMonth);
  // The caption was set before the failure; the lines keep December's text.
  EXPECT_EQ(diary.page.caption, U"1998年13月度");
  EXPECT_EQ(dayLineText(1, diary.page.day(1)).substr(0, 5), U" 1 火 ");

  saveMonthToLedger(diary);
  EXPECT_EQ(std::filesystem::file_size(ledger(1998)), 0u);
}

// Started on the current folder, as the program is.
struct StartUp : ::testing::Test {
  TempFolder folder{true};
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary{messages, shell};
};

TEST_F(StartUp, BrokenSettingsFileEndsWithoutTouchingIt) {
  using testing::settingsFileBytes;
  for (const std::string& content : {settingsFileBytes({.month = U"abc"}), settingsFileBytes({.month = U""}),
                                     settingsFileBytes({.month = std::nullopt}), std::string()}) {
    RecordedMessages m;
    FakeWindows s;
    Diary d{m, s};
    std::ofstream("NUVELO.INI", std::ios::binary) << content;
    EXPECT_FALSE(startDiary(d)) << content;
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0],
              (RecordedMessages::Entry{MessageKind::Critical, U"Nuvelo 3.1.0", U"INIﾌｧｲﾙが壊れています GetDB_SET"}));
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.settingsShown, 0);
    std::ifstream in("NUVELO.INI", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
  }
}

TEST_F(StartUp, NormalStartReadsTheFileAndBuildsThePage) {
  testing::writeSettingsFile(folder.path(), {.month = U"199902"});
  EXPECT_TRUE(startDiary(diary));
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(diary.state.folder, folder.path());
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "REDOZAV"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "REDOZAV" / "1999.pelrin"));
  EXPECT_EQ(diary.page.caption, U"1999年 2月度");
}

TEST_F(StartUp, UncheckedMonthIsAcceptedAndReportedByThePageBuild) {
  // A month outside the year, and a year spelled with an exponent: one failure
  // of the build each, before any day is looked up.
  for (const char32_t* nowym : {U"199813", U"9e9912"}) {
    RecordedMessages m;
    FakeWindows s;
    Diary d{m, s};
    testing::writeSettingsFile(folder.path(), {.month = nowym});
    EXPECT_TRUE(startDiary(d)) << toUtf8(nowym);
    ASSERT_EQ(m.entries.size(), 1u) << toUtf8(nowym);
    EXPECT_EQ(m.entries[0].text, U"DB一般ｴﾗｰ GetDB_SET");
    EXPECT_FALSE(d.page.builtForRealMonth);
  }
}

TEST_F(StartUp, NoSettingsFileIsAFirstRun) {
  shell.onSettings = [](Diary&) { return SettingsResult::Cancelled; };
  EXPECT_FALSE(startDiary(diary));
  EXPECT_EQ(shell.settingsShown, 1);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "NUVELO.INI"));
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(StartUp, FirstRunSavedShowsThePageThenTheWelcome) {
  shell.onSettings = [&](Diary& d) {
    d.state.yearMonth = YearMonth(1998, 12);
    d.state.rate = 3000;
    return SettingsResult::Saved;
  };
  EXPECT_TRUE(startDiary(diary));
  EXPECT_EQ(diary.page.caption, U"1998年12月度");
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Information);
  EXPECT_EQ(messages.entries[0].text, U"さぁ、大勝利していきましょう！！");
}

TEST_F(StartUp, AnotherFolderIsAFirstRunThere) {
  testing::writeSettingsFile(folder.path());
  TempFolder other(true);
  shell.onSettings = [](Diary&) { return SettingsResult::Cancelled; };
  EXPECT_FALSE(startDiary(diary));
  EXPECT_EQ(shell.settingsShown, 1);
  EXPECT_EQ(diary.state.folder, other.path());
}

TEST_F(MonthPageTest, SteppingRebuildsThePageAndWritesNoSettings) {
  build(U"203312");
  stepMonth(diary, Step::Next);
  EXPECT_EQ(diary.state.yearMonth, YearMonth(2034, 1));
  EXPECT_EQ(diary.page.caption, U"2034年 1月度");
  EXPECT_TRUE(std::filesystem::exists(ledger(2034)));
  build(U"197202");
  stepMonth(diary, Step::Previous);
  EXPECT_EQ(diary.page.caption, U"1972年 1月度");
  EXPECT_FALSE(std::filesystem::exists(folder() / "NUVELO.INI"));
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MonthPageTest, SteppingStopsAtTheDiarysFirstAndLastMonths) {
  for (const auto& [month, step, caption] :
       {std::tuple{U"197201", Step::Previous, U"1972年 1月度"}, std::tuple{U"209912", Step::Next, U"2099年12月度"}}) {
    build(month);
    diary.page.day(1).minutes = U"999";  // a rebuild would set it back
    stepMonth(diary, step);
    EXPECT_EQ(diary.page.caption, caption);
    EXPECT_EQ(diary.page.day(1).minutes, U"999");
  }
  EXPECT_FALSE(std::filesystem::exists(ledger(1971)));
  EXPECT_FALSE(std::filesystem::exists(ledger(2100)));
  EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace nuvelo
