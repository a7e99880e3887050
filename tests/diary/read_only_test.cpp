// A diary opened read-only (no folder lock could be had): the month shows,
// and every use case that writes says why it does not, before it asks
// anything, leaving every file as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diary/campaign_goal.h"
#include "diary/diary.h"
#include "diary/holiday_mode.h"
#include "diary/settings_form.h"
#include "support/fake_clock.h"
#include "support/fake_windows.h"
#include "support/ledger_fixture.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "support/u32_printer.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kWhy[] = "open /data: Permission denied";

std::string bytesOf(const fs::path& p) { return readWholeFile(p).value_or("<none>"); }

class ReadOnlyDiary : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::writeSettingsFile(tmp.path(), {.extra = "[GOAL]\r\nTARGET=1000\r\nFROM=1998/12/01\r\nUNTIL=\r\n"});
    fs::create_directory(tmp.path() / "REDOZAV");
    testing::putFile(tmp.path() / "REDOZAV" / "1998.pelrin", testing::fixture("1998_mar_jan.pelrin"));
    diary.today = [] { return Date::fromYmd(1998, 12, 5).value(); };
    diary.timer = ChantingTimer(clock);
    openReadOnly(diary, kWhy);
    ASSERT_TRUE(startDiary(diary, tmp.path()));
    settingsBefore = bytesOf(tmp.path() / "NUVELO.INI");
    ledgerBefore = bytesOf(tmp.path() / "REDOZAV" / "1998.pelrin");
  }

  testing::TempFolder tmp;
  RecordedMessages messages;
  testing::FakeWindows windows;
  Diary diary{messages, windows};
  std::shared_ptr<testing::FakeClock> clock = testing::fakeClock();
  std::string settingsBefore, ledgerBefore;
};

TEST_F(ReadOnlyDiary, ShowsTheMonthAndLogsWhyAtOnce) {
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(diary.state.yearMonth, YearMonth(1998, 12));
  EXPECT_TRUE(diary.page.builtForRealMonth);
  EXPECT_EQ(messages.failures, (std::vector<std::pair<std::u32string, std::string>>{{kReadOnlyDiary, kWhy}}));
}

struct WriteCase {
  const char* name;
  std::function<void(Diary&)> act;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyWrites : public ReadOnlyDiary, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ReadOnlyWrites, SaysWhyAsksNothingAndWritesNothing) {
  windows.onEntry = [](const EntryForm&, Messages&) { return std::optional<DayEntry>(DayEntry{U" 45", U""}); };
  const DiaryOptions options = diary.state.options;
  messages.failures.clear();
  GetParam().act(diary);
  EXPECT_EQ(messages.entries, (std::vector<RecordedMessages::Entry>{
                                  {MessageKind::Warning, messageTitle(MessageKind::Warning), kReadOnlyDiary}}));
  EXPECT_EQ(messages.failures, (std::vector<std::pair<std::u32string, std::string>>{{kReadOnlyDiary, kWhy}}));
  EXPECT_EQ(windows.entryShown, 0);
  EXPECT_EQ(diary.state.options, options);
  EXPECT_EQ(bytesOf(tmp.path() / "NUVELO.INI"), settingsBefore);
  EXPECT_EQ(bytesOf(tmp.path() / "REDOZAV" / "1998.pelrin"), ledgerBefore);
  EXPECT_EQ(testing::entriesIn(tmp.path() / "REDOZAV"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    UseCases, ReadOnlyWrites,
    ::testing::Values(WriteCase{"dayPressed", [](Diary& d) { pressDay(d, 5); }},
                      WriteCase{
                          "settingsSaved",
                          [](Diary& d) {
                            EXPECT_EQ(SettingsForm(d).save({U"あ", U"1999", U"1", U"3000"}), SettingsStep::StayOpen);
                          }},
                      WriteCase{"holidayModeChosen", [](Diary& d) { setHolidayMode(d, HolidayMode::Law); }},
                      WriteCase{"startMonthChosen", [](Diary& d) { chooseStartMonth(d, StartMonth::Today); }},
                      WriteCase{"goalSet", [](Diary& d) { EXPECT_FALSE(setGoal(d, U"2000", U"1998/12/01", U"")); }},
                      WriteCase{"goalCleared", [](Diary& d) { clearGoal(d); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The timer's 記録 (and 記録する when its window closes) refuses too; the timer
// runs on with all its time, to be written down by hand.
TEST_F(ReadOnlyDiary, TheTimerKeepsItsTime) {
  startTimer(diary);
  clock->advance(20min);
  EXPECT_FALSE(recordFromTimer(diary));
  messages.answers = {0};  // 記録する
  EXPECT_FALSE(confirmTimerClose(diary));
  EXPECT_EQ(messages.texts(), (std::vector<std::u32string>{kReadOnlyDiary, kReadOnlyDiary}));
  EXPECT_TRUE(diary.timer.running());
  EXPECT_EQ(diary.timer.wholeMinutes(), 20);
  EXPECT_EQ(windows.entryShown, 0);
  EXPECT_EQ(bytesOf(tmp.path() / "REDOZAV" / "1998.pelrin"), ledgerBefore);
}

}  // namespace
}  // namespace nuvelo
