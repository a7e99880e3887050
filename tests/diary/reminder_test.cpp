// The daily reminder against a wall clock the test moves, and the two options
// it comes with.

#include "diary/reminder.h"

#include <gtest/gtest.h>

#include <vector>

#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/diary_fixture.h"
#include "support/settings_fixture.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

// Dereferenced without a check because the date exists; fromYmd gives something that can be empty.
const Date kDay = *Date::fromYmd(2024, 3, 10);
const TimeOfDay kNine{21, 0};

// An empty lastReminded means no reminder yet, and an empty remindAt means that no time is set.
struct DueCase {
  const char* name;
  TimeOfDay now;
  std::optional<Date> lastReminded;
  std::int64_t minutes;
  std::optional<TimeOfDay> remindAt;
  bool due;
};

// The first row is the plain case that is due, and the others vary the clock, the last reminder,
// the minutes or the set time. The last row shows that 00:00 is a real time and is not taken for
// "not set".
const DueCase kDueCases[] = {
    {"AtTheTimeOnAnEmptyDay", {21, 0}, std::nullopt, 0, kNine, true},
    {"LaterTheSameDay", {23, 59}, std::nullopt, 0, kNine, true},
    {"AMinuteBefore", {20, 59}, std::nullopt, 0, kNine, false},
    {"RecordedDay", {21, 0}, std::nullopt, 45, kNine, false},
    {"AlreadyRemindedToday", {22, 0}, kDay, 0, kNine, false},
    {"RemindedYesterday", {21, 0}, kDay.plusDays(-1), 0, kNine, true},
    {"NoTimeSet", {21, 0}, std::nullopt, 0, std::nullopt, false},
    {"AtMidnight", {0, 0}, std::nullopt, 0, TimeOfDay{0, 0}, true},
};

class ReminderDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(ReminderDue, TheTimeHasComeOnADayWithoutMinutesOnce) {
  const DueCase& c = GetParam();
  EXPECT_EQ(reminderDue(kDay, c.now, c.lastReminded, c.minutes, c.remindAt), c.due);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReminderDue, ::testing::ValuesIn(kDueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The wall clock the diary checks every 30 seconds, moved by the test; a
// sleep is a jump of the clock between two checks.
class WallClock {
 public:
  WallClock(Date day, int hour, int minute) : day_(day), seconds_(hour * 3600 + minute * 60) {}
  // Whole days are carried over before the remainder is taken; the other way round the date would
  // never move. From 23:59:30, 30 seconds give 86400, which is one day and 0 seconds. It only
  // works forwards, as a negative sum would not borrow a day.
  void advance(int seconds) {
    seconds_ += seconds;
    day_ = day_.plusDays(seconds_ / 86400);
    seconds_ %= 86400;
  }
  Date day() const { return day_; }
  // Seconds are dropped, so the checks at 21:00:00 and 21:00:30 see the same time: 75630 / 60 is
  // 1260, and 1260 % 60 is 0.
  TimeOfDay time() const { return {seconds_ / 3600, seconds_ / 60 % 60}; }
  std::string shown() const { return day_.iso() + " " + toUtf8(time().text()); }

 private:
  Date day_;
  int seconds_;
};

// The checks from `clock` on, every 30 seconds for `checks` checks, minutes by the day; the times it reminded.
std::vector<std::string> remindersOver(DailyReminder& reminder, WallClock& clock, int checks,
                                       const std::function<std::int64_t(Date)>& minutes,
                                       std::optional<TimeOfDay> at = kNine) {
  std::vector<std::string> shown;
  // The clock moves after each check, so it ends 30 seconds past the last one and a following call
  // goes on without a gap or a repeated check.
  for (int i = 0; i < checks; ++i, clock.advance(30))
    if (reminder.check(clock.day(), clock.time(), minutes(clock.day()), at)) shown.push_back(clock.shown());
  return shown;
}

// A day has 86400 / 30 = 2880 checks. Two days from 20:58 end at 20:57:30 on the 12th, just before
// a third reminder would be due.
TEST(DailyReminderTest, AtTheTimeOnAnEmptyDayAndOnceADay) {
  DailyReminder reminder;
  WallClock clock(kDay, 20, 58);
  const auto empty = [](Date) { return std::int64_t{0}; };
  // Two days of checks every 30 seconds.
  EXPECT_EQ(remindersOver(reminder, clock, 2 * 2880, empty),
            (std::vector<std::string>{"2024-03-10 21:00", "2024-03-11 21:00"}));
  EXPECT_EQ(reminder.lastReminded(), kDay.plusDays(1));
}

TEST(DailyReminderTest, NoneOnARecordedDay) {
  DailyReminder reminder;
  WallClock clock(kDay, 20, 0);
  // Minutes depend on the date asked for, so the 60 of the 10th hold back that evening only and
  // the 11th counts as empty again.
  const auto recordedOnTheTenth = [](Date d) { return d == kDay ? std::int64_t{60} : std::int64_t{0}; };
  // From 20:00 on the 10th to 21:29:30 on the 11th.
  EXPECT_EQ(remindersOver(reminder, clock, 2880 + 180, recordedOnTheTenth),
            (std::vector<std::string>{"2024-03-11 21:00"}));
}

TEST(DailyReminderTest, RecordingBeforeTheTimeKeepsItAway) {
  DailyReminder reminder;
  WallClock clock(kDay, 20, 55);
  std::int64_t minutes = 0;
  // Captured by reference, so the value set between the two runs is seen by the checks after it.
  const auto today = [&](Date) { return minutes; };
  EXPECT_TRUE(remindersOver(reminder, clock, 6, today).empty());  // up to 20:57:30
  minutes = 30;
  // 120 checks are one hour, from 20:58 to 21:57:30, and so pass 21:00 with minutes already
  // recorded.
  EXPECT_TRUE(remindersOver(reminder, clock, 120, today).empty());
}

TEST(DailyReminderTest, AfterAWakePastTheTime) {
  DailyReminder reminder;
  WallClock clock(kDay, 20, 50);
  const auto empty = [](Date) { return std::int64_t{0}; };
  EXPECT_TRUE(remindersOver(reminder, clock, 4, empty).empty());  // 20:50 .. 20:51:30, then asleep
  // The four checks leave the clock at 20:52, and two and a half hours later it is 23:22. The
  // reminder comes late but on the same day, and only at the first of the next checks.
  clock.advance(2 * 3600 + 30 * 60);                              // wakes at 23:22
  EXPECT_EQ(remindersOver(reminder, clock, 4, empty), (std::vector<std::string>{"2024-03-10 23:22"}));
  // Asleep over the night, awake before the next day's time: nothing until it comes.
  clock.advance(9 * 3600);
  EXPECT_TRUE(remindersOver(reminder, clock, 4, empty).empty());
  clock.advance(13 * 3600);  // 21:26
  EXPECT_EQ(remindersOver(reminder, clock, 4, empty), (std::vector<std::string>{"2024-03-11 21:26"}));
}

TEST(DailyReminderTest, NoTimeNoReminder) {
  DailyReminder reminder;
  WallClock clock(kDay, 0, 0);
  // A full day of checks on an empty day passes each time of day once, so no hour acts as a
  // default.
  EXPECT_TRUE(remindersOver(
                  reminder, clock, 2880, [](Date) { return std::int64_t{0}; }, std::nullopt)
                  .empty());
}

class RecordedMinutesTest : public DiaryOnTempFolder {};

TEST_F(RecordedMinutesTest, TheDayAsTheMonthPageReadsIt) {
  show(U"202403");
  record(10, U"45");
  // A note without minutes still leaves the day at 0, so such a day can be reminded of.
  record(11, U"", U"ひとことだけ");
  EXPECT_EQ(recordedMinutes(folder(), kDay), 45);
  EXPECT_EQ(recordedMinutes(folder(), kDay.plusDays(1)), 0);
  EXPECT_EQ(recordedMinutes(folder(), kDay.plusDays(-1)), 0);
  EXPECT_EQ(recordedMinutes(folder(), *Date::fromYmd(2030, 1, 1)), 0);  // no file
  // A folder in place of the year file makes the read fail. That gives no value, which keeps
  // "could not be read" apart from "nothing recorded".
  fs::create_directory(ledger(2031));
  EXPECT_EQ(recordedMinutes(folder(), *Date::fromYmd(2031, 1, 1)), std::nullopt);
}

class ReminderOptions : public DiaryOnTempFolder {
 protected:
  // The fallback text makes a missing file fail a comparison with a readable difference.
  std::string settingsBytes() const { return readWholeFile(settingsPath(folder())).value_or("<unreadable>"); }
};

TEST_F(ReminderOptions, EachWritesItsKeyAndTheState) {
  const std::string pern = settingsFileBytes({.month = U"202403"});
  // The file must exist beforehand, because the two options are only added to an existing one.
  ASSERT_TRUE(replaceFileAtomically(settingsPath(folder()), pern));
  setTrayIcon(diary, true);
  setRemindTime(diary, TimeOfDay{7, 30});
  // The section already there stays byte for byte, and the options follow in a section of their
  // own.
  EXPECT_EQ(settingsBytes(), pern + "[NUVELO]\r\nTRAY=ON\r\nREMIND=07:30\r\n");
  EXPECT_TRUE(diary.state.options.trayIcon);
  EXPECT_EQ(diary.state.options.remindAt, (TimeOfDay{7, 30}));
  EXPECT_EQ(readSettings(folder()).options, diary.state.options);

  setTrayIcon(diary, false);
  setRemindTime(diary, std::nullopt);
  // Second writes replace the values in place and add no more lines. A cleared time keeps its key
  // with nothing after it, which reads back as no time.
  EXPECT_EQ(settingsBytes(), pern + "[NUVELO]\r\nTRAY=OFF\r\nREMIND=\r\n");
  EXPECT_EQ(readSettings(folder()).options, diary.state.options);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ReminderOptions, AFailedWriteSaysSoAndChangesNothing) {
  // No settings file: the diary's own keys never start one.
  setTrayIcon(diary, true);
  setRemindTime(diary, TimeOfDay{21, 0});
  // The state changes only together with the file, so after a failed write the running diary still
  // agrees with what the next start will read.
  EXPECT_FALSE(diary.state.options.trayIcon);
  EXPECT_EQ(diary.state.options.remindAt, std::nullopt);
  EXPECT_EQ(messageTexts(), (std::vector<std::u32string>{U"ﾒﾆｭｰｴﾗｰ Menumenu", U"ﾒﾆｭｰｴﾗｰ Menumenu"}));
  EXPECT_FALSE(fs::exists(settingsPath(folder())));
}

}  // namespace
}  // namespace nuvelo::testing
