/*
 * Tests the timer in two layers. The plain tests drive a ChantingTimer and its text and minute
 * helpers on a fake clock that moves when a test advances it, so no test waits. The TimerRecording
 * tests run a whole Diary on a temporary folder: startTimer fixes the day, the clock is advanced,
 * a scripted entry dialog answers, and recordFromTimer stores the minutes and takes them off the
 * timer. The dialog's answer must be set before recordFromTimer or confirmTimerClose runs, because
 * both can open the dialog during the call.
 */
#include "diary/chanting_timer.h"

#include <gtest/gtest.h>

#include <optional>

#include "diary/day_entry.h"
#include "diary/diary.h"
#include "ledger/ledger_file.h"
#include "support/diary_fixture.h"
#include "support/fake_clock.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo {
namespace {

using namespace std::chrono_literals;
using testing::noteColumn;

// The minutes stored for one day of a year file.
std::u32string storedMinutes(const std::string& yearFile, std::u32string_view month, int days, int day) {
  // The records start out blank, so a day that loadMonth does not fill reads as blank. Days count
  // from 1 and the vector from 0: day 5 is records[4], and day must lie between 1 and days.
  DayRecords records(static_cast<std::size_t>(days), DayRecord::blank());
  loadMonth(yearFile, month, static_cast<std::size_t>(days), records);
  return records[static_cast<std::size_t>(day - 1)].Minutes.str();
}

// An impossible date has no value, so value() throws and the test fails here instead of going on
// with a wrong day.
Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d).value(); }

TEST(ChantingTimer, StartsPausesAndResumesOnTheClock) {
  auto clock = testing::fakeClock();
  ChantingTimer timer(clock);
  EXPECT_FALSE(timer.hasTime());
  EXPECT_FALSE(timer.day());
  timer.start(ymd(1998, 12, 5));
  EXPECT_TRUE(timer.running());
  clock->advance(10min);
  timer.pause();
  EXPECT_FALSE(timer.running());
  clock->advance(5min);  // paused: not counted
  EXPECT_EQ(timer.elapsed(), 10min);
  timer.start(ymd(1998, 12, 5));
  clock->advance(32min + 30s);
  // The two running stretches add up, 10:00 and 32:30, and the 5 paused minutes between them are
  // left out.
  EXPECT_EQ(timer.elapsed(), 42min + 30s);
  EXPECT_EQ(timer.wholeMinutes(), 42);
  timer.start(ymd(1998, 12, 5));  // a second 開始 while running changes nothing
  EXPECT_EQ(timer.elapsed(), 42min + 30s);
  timer.reset();
  EXPECT_EQ(timer.elapsed(), 0ns);
  EXPECT_FALSE(timer.running());
  EXPECT_FALSE(timer.day());
}

TEST(ChantingTimer, TheDayIsThatOfTheFirstStart) {
  auto clock = testing::fakeClock();
  ChantingTimer timer(clock);
  timer.start(ymd(1998, 12, 5));
  clock->advance(20min);
  timer.pause();
  timer.start(ymd(1998, 12, 6));  // resumed past midnight
  // Resuming does not move the day. Only reset() forgets it, so the next start can take the 6th.
  EXPECT_EQ(timer.day(), ymd(1998, 12, 5));
  timer.reset();
  timer.start(ymd(1998, 12, 6));
  EXPECT_EQ(timer.day(), ymd(1998, 12, 6));
}

TEST(ChantingTimer, TimeWhileSuspendedCounts) {
  // The clock runs on while the lid is closed; nothing ticks meanwhile.
  auto clock = testing::fakeClock();
  ChantingTimer timer(clock);
  timer.start(ymd(1998, 12, 5));
  clock->advance(8h + 3min);
  // The timer works from the difference between clock readings, so one jump of 8 hours 3 minutes
  // counts in full as 483 minutes.
  EXPECT_EQ(timer.wholeMinutes(), 8 * 60 + 3);
}

TEST(ElapsedText, MinutesAndSecondsThenHours) {
  // Fractions of a second are cut off, not rounded: 999 ms still shows 0:00. The hour appears from
  // 60 minutes on, and from there the minutes take two digits, as in 1:05:09.
  const struct {
    std::chrono::nanoseconds elapsed;
    const char32_t* text;
  } cases[] = {{0s, U"0:00"},
               {999ms, U"0:00"},
               {59s, U"0:59"},
               {42min + 30s, U"42:30"},
               {59min + 59s, U"59:59"},
               {1h, U"1:00:00"},
               {1h + 5min + 9s, U"1:05:09"},
               {12h + 34min + 56s, U"12:34:56"}};
  for (const auto& c : cases) EXPECT_EQ(elapsedText(c.elapsed), c.text) << c.elapsed.count();
}

TEST(TimerUnrecordedQuestion, NamesTheTime) {
  // The hours are named only once there is one, while zero seconds are still spelled out. The 999
  // ms of the first case are dropped, giving 34 seconds and not 35.
  const struct {
    std::chrono::nanoseconds elapsed;
    const char32_t* text;
  } cases[] = {{12min + 34s + 999ms, U"唱題ﾀｲﾏｰの12分34秒が記録されていません。記録しますか？"},
               {1min, U"唱題ﾀｲﾏｰの1分0秒が記録されていません。記録しますか？"},
               {1h + 5min + 9s, U"唱題ﾀｲﾏｰの1時間5分9秒が記録されていません。記録しますか？"}};
  for (const auto& c : cases) EXPECT_EQ(timerUnrecordedQuestion(c.elapsed), c.text) << c.elapsed.count();
}

TEST(ChantingTimer, TheLengthIsAnnouncedOnceEachTimeItIsReached) {
  auto clock = testing::fakeClock();
  ChantingTimer timer(clock);
  timer.start(ymd(1998, 12, 5));
  clock->advance(19min + 59s);
  EXPECT_FALSE(timer.announceLength(20min));
  clock->advance(1s);
  // At exactly 20:00 the length counts as reached; one second earlier it did not.
  EXPECT_TRUE(timer.announceLength(20min));
  clock->advance(5min);  // the count goes on, and the length is not announced again
  EXPECT_FALSE(timer.announceLength(20min));
  EXPECT_TRUE(timer.running());
  // Recorded down to the seconds beyond, the next 20 minutes are announced again.
  timer.takeRecorded(timer.elapsed(), 25);
  // All 25 minutes were taken off, so the timer stands at zero, below the length. Falling back is
  // what allows the next announcement, and reset() further down has the same effect.
  EXPECT_FALSE(timer.announceLength(20min));
  timer.start(ymd(1998, 12, 5));
  clock->advance(20min);
  EXPECT_TRUE(timer.announceLength(20min));
  timer.reset();
  timer.start(ymd(1998, 12, 5));
  clock->advance(20min);
  EXPECT_TRUE(timer.announceLength(20min));
}

TEST(TimedDayMinutes, AddsToTheRecordedOnesUpTo999) {
  EXPECT_EQ(timedDayMinutes(0, 42), 42);
  EXPECT_EQ(timedDayMinutes(100, 42), 142);
  // 990 + 42 would be 1032, which does not fit the three digits of a day's minutes, so the sum
  // stops at 999.
  EXPECT_EQ(timedDayMinutes(990, 42), 999);
  EXPECT_EQ(timedDayMinutes(0, 1500), 999);
}

// The diary showing December 1998 on 5 December, its timer on a test clock.
class TimerRecording : public testing::DiaryOnTempFolder {
 protected:
  // The members declared further down are already initialized when this body runs, so today and
  // clock can be used here. The lambda reads today at each call, which lets a test change the date
  // later by assigning to it.
  TimerRecording() {
    diary.today = [this] { return today; };
    // The timer and the fixture share one clock, so advancing it in a test is what makes the
    // diary's timer count.
    diary.timer = ChantingTimer(clock);
    show(U"199812");
  }
  // Chants for `time` from 開始 on.
  void chant(std::chrono::nanoseconds time) {
    // Starting is harmless when the timer already runs and resumes it when a recording has stopped
    // it, so chant() can be called repeatedly to add time.
    startTimer(diary);
    clock->advance(time);
  }
  // The entry dialog confirmed with 入力 as it opened.
  void confirmingPrefill() {
    // Sends the offered minutes and note back through checkDayEntry unchanged, so the prefill
    // itself has to pass the checks that typed input passes.
    windows.onEntry = [](const EntryForm& form, Messages& m) { return checkDayEntry(form.minutes, form.note, m); };
  }

  Date today = ymd(1998, 12, 5);
  std::shared_ptr<testing::FakeClock> clock = testing::fakeClock();
};

TEST_F(TimerRecording, AddsTheTimedWholeMinutesThroughTheRecordingPath) {
  chant(42min + 30s);
  confirmingPrefill();
  EXPECT_TRUE(recordFromTimer(diary));
  ASSERT_EQ(windows.entryForms.size(), 1u);
  EXPECT_EQ(windows.entryForms[0].dateLabel, U"1998/12/05");
  EXPECT_EQ(windows.entryForms[0].minutes, U"42");
  // The 2100 repetitions are 42 minutes at 50 a minute; the 30 seconds add nothing to the line.
  EXPECT_EQ(lineText(5), U" 5 土  42分  2100遍 " + noteColumn(U""));
  EXPECT_EQ(diary.page.totalTime, U"月計 0時間 42分");
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{U"毎日、続けることが大事であり、難しい。"});
  // Read back from the year file, not from the page. The field is three characters wide and
  // right-aligned, hence the leading blank.
  EXPECT_EQ(storedMinutes(ledgerBytes(1998), U"12", 31, 5), U" 42");
  // Stopped with the seconds beyond the minutes, which still belong to the day.
  EXPECT_EQ(diary.timer.elapsed(), 30s);
  EXPECT_FALSE(diary.timer.running());
  EXPECT_EQ(diary.timer.day(), ymd(1998, 12, 5));
}

TEST_F(TimerRecording, TheSecondsBeyondTheMinutesStayOnTheClock) {
  chant(1min + 9s);
  confirmingPrefill();
  EXPECT_TRUE(recordFromTimer(diary));
  EXPECT_EQ(windows.entryForms.back().minutes, U"1");
  EXPECT_EQ(diary.page.day(5).minutes, U"  1");
  EXPECT_EQ(diary.timer.elapsed(), 9s);
  // Chanting on, the 9 seconds count towards the next minute.
  chant(51s);
  // 9 s left over and 51 s more make one whole minute. It is added to the minute already recorded,
  // so the dialog offers 2.
  EXPECT_TRUE(recordFromTimer(diary));
  EXPECT_EQ(windows.entryForms.back().minutes, U"2");
  EXPECT_EQ(diary.page.day(5).minutes, U"  2");
  // Nothing is left, and the day goes with the time.
  EXPECT_FALSE(diary.timer.hasTime());
  EXPECT_FALSE(diary.timer.day());
}

TEST_F(TimerRecording, AFailedSaveLeavesTheTimeOnTheClock) {
  chant(42min + 30s);
  confirmingPrefill();
  // The year file cannot be replaced: its folder has gone.
  std::filesystem::remove_all(redozav());
  EXPECT_FALSE(recordFromTimer(diary));
  ASSERT_EQ(messageTexts(), std::vector<std::u32string>{U"DB読込みｴﾗｰ ReadSaveDB"});
  // Time may come off the timer only after the save has succeeded. Here nothing was stored, so the
  // full 42:30 must remain for another try.
  EXPECT_EQ(diary.timer.elapsed(), 42min + 30s);
}

TEST_F(TimerRecording, ADayWith100MinutesBecomes142AndKeepsItsNote) {
  record(5, U"100", U"朝の唱題");
  messages.entries.clear();
  chant(42min + 59s);
  confirmingPrefill();
  EXPECT_TRUE(recordFromTimer(diary));
  // The offer is the day's total and not just the timed part: 100 + 42 = 142, with the 59 seconds
  // left out. Confirming it replaces the day's old minutes, and the note has to be prefilled too
  // or it would be lost.
  EXPECT_EQ(windows.entryForms.back().minutes, U"142");
  EXPECT_EQ(windows.entryForms.back().note, U"朝の唱題");
  EXPECT_EQ(lineText(5), U" 5 土 142分  7100遍 " + noteColumn(U"朝の唱題"));
}

TEST_F(TimerRecording, TheOfferIsCappedAt999) {
  record(5, U"990");
  chant(42min);
  confirmingPrefill();
  EXPECT_TRUE(recordFromTimer(diary));
  EXPECT_EQ(windows.entryForms.back().minutes, U"999");
  EXPECT_EQ(diary.page.day(5).minutes, U"999");
  // Only the 9 minutes the day could take came off the clock.
  EXPECT_EQ(diary.timer.elapsed(), 33min);
}

TEST_F(TimerRecording, EveryCheckOfTheDialogApplies) {
  chant(30min);
  // The user typed over the offer; what 入力 accepts is what is recorded.
  typing(U"25", U"夕べ");
  EXPECT_TRUE(recordFromTimer(diary));
  // The typed 25 wins over the offered 30, and the repetitions follow it: 25 times 50 is 1250.
  EXPECT_EQ(lineText(5), U" 5 土  25分  1250遍 " + noteColumn(U"夕べ"));
}

TEST_F(TimerRecording, ClosingTheDialogRecordsNothingAndKeepsTheTime) {
  record(5, U"100");
  const std::string before = ledgerBytes(1998);
  // Drops what the first recording reported, so that the check for no messages below sees only
  // what recordFromTimer adds.
  messages.entries.clear();
  chant(42min + 30s);
  closingWithoutEntry();
  EXPECT_FALSE(recordFromTimer(diary));
  // The dialog opened once for record() and once for recordFromTimer, which shows that the timer
  // did offer its time before the user left.
  EXPECT_EQ(windows.entryShown, 2);
  EXPECT_EQ(diary.page.day(5).minutes, U"100");
  EXPECT_EQ(ledgerBytes(1998), before);
  EXPECT_TRUE(messages.entries.empty());
  // As 記録 found it: still running, and counting on.
  EXPECT_TRUE(diary.timer.running());
  clock->advance(10min);
  // The 42:30 from before the dialog and the 10 minutes after it form one unbroken count.
  EXPECT_EQ(diary.timer.elapsed(), 52min + 30s);
  EXPECT_EQ(diary.timer.day(), ymd(1998, 12, 5));
}

TEST_F(TimerRecording, APausedTimerStaysPausedWhenTheDialogIsLeft) {
  chant(42min + 30s);
  diary.timer.pause();
  closingWithoutEntry();
  EXPECT_FALSE(recordFromTimer(diary));
  EXPECT_FALSE(diary.timer.running());
  clock->advance(10min);
  // Leaving the dialog must restore the state it found. A timer set running here would have
  // reached 52:30.
  EXPECT_EQ(diary.timer.elapsed(), 42min + 30s);
}

TEST_F(TimerRecording, ChantingPastMidnightIsRecordedOnTheDayItBegan) {
  chant(20min);
  today = ymd(1998, 12, 6);
  // 20 minutes before the date changes and 25 after it make 45, stored together on the 5th; the
  // 6th stays blank.
  clock->advance(25min);
  confirmingPrefill();
  EXPECT_TRUE(recordFromTimer(diary));
  EXPECT_EQ(windows.entryForms.back().dateLabel, U"1998/12/05");
  EXPECT_EQ(diary.page.day(5).minutes, U" 45");
  EXPECT_EQ(diary.page.day(6).minutes, U"   ");
}

TEST_F(TimerRecording, ShowsTheMonthOfTheDayFirst) {
  today = ymd(1999, 1, 31);
  // The timer starts on 31 January 1999 while the page still shows December 1998. Starting leaves
  // the page alone; recordFromTimer turns to the timer's month, so that the entry is made on the
  // right page.
  chant(60min);
  EXPECT_EQ(diary.state.yearMonth, YearMonth(1998, 12));
  confirmingPrefill();
  EXPECT_TRUE(recordFromTimer(diary));
  EXPECT_EQ(diary.state.yearMonth, YearMonth(1999, 1));
  EXPECT_EQ(diary.page.caption, U"1999年 1月度");
  EXPECT_EQ(windows.entryForms.back().dateLabel, U"1999/01/31");
  EXPECT_EQ(storedMinutes(ledgerBytes(1999), U"01", 31, 31), U" 60");
}

TEST_F(TimerRecording, WithoutAStartThereIsNothingToRecord) {
  // With no time on the timer the call returns before the dialog is opened.
  EXPECT_FALSE(recordFromTimer(diary));
  EXPECT_EQ(windows.entryShown, 0);
}

// One way through the question asked on closing. answer is the index of the chosen button, in the
// order in which the question lists them, and entered matters only when that choice opens the
// entry dialog.
struct CloseCase {
  const char* name;
  std::size_t answer;  // 記録する, 記録しない, キャンセル
  bool entered;        // 入力 in the entry dialog
  bool closes;
  const char32_t* minutesAfter;
  bool timeKept;
};

// TimerRecording already brings in the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second copy of that base.
class TimerClose : public TimerRecording, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TimerClose, AsksAboutUnrecordedTime) {
  const CloseCase& c = GetParam();
  chant(42min + 30s);
  messages.answers = {c.answer};
  if (c.entered)
    confirmingPrefill();
  else
    closingWithoutEntry();
  // The result says whether closing may go on. It is false for a cancel and also when recording
  // was chosen but the entry dialog was left, since closing then would discard the time.
  EXPECT_EQ(confirmTimerClose(diary), c.closes);
  ASSERT_EQ(messages.questions.size(), 1u);
  EXPECT_EQ(messages.questions[0],
            (RecordedMessages::Question{U"Nuvelo 3.1.0",
                                        U"唱題ﾀｲﾏｰの42分30秒が記録されていません。記録しますか？",
                                        {U"記録する", U"記録しない", U"キャンセル"}}));
  EXPECT_EQ(diary.page.day(5).minutes, c.minutesAfter);
  // Once closing goes on, nothing is left, not even the 30 seconds that recordFromTimer by itself
  // keeps. If closing is stopped, the full 42:30 stays.
  EXPECT_EQ(diary.timer.elapsed(), c.timeKept ? 42min + 30s : 0ns);
}

INSTANTIATE_TEST_SUITE_P(Answers, TimerClose,
                         ::testing::Values(CloseCase{"Record", 0, true, true, U" 42", false},
                                           CloseCase{"RecordButLeaveTheDialog", 0, false, false, U"   ", true},
                                           CloseCase{"DoNotRecord", 1, false, true, U"   ", false},
                                           CloseCase{"Cancel", 2, false, false, U"   ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerRecording, NothingIsAskedWithoutAWholeMinute) {
  EXPECT_TRUE(confirmTimerClose(diary));
  startTimer(diary);  // started, but no time has passed yet
  EXPECT_TRUE(confirmTimerClose(diary));
  // Seconds no day can hold go without a question.
  chant(59s);
  EXPECT_TRUE(confirmTimerClose(diary));
  EXPECT_TRUE(messages.questions.empty());
  // 59 seconds are less than a recordable minute, so they are cleared without asking, and the day
  // goes with them.
  EXPECT_FALSE(diary.timer.hasTime());
  EXPECT_FALSE(diary.timer.day());
}

TEST_F(TimerRecording, TheLengthIsKeptInTheSettingsFile) {
  // The length is written only into an existing settings file, so one has to be there first.
  testing::writeSettingsFile(folder());
  setTimerLength(diary, 20);
  EXPECT_EQ(diary.state.options.timerLength, 20);
  // Reading the file again shows that the value reached the disk and not just the diary's state.
  EXPECT_EQ(readSettings(folder()).options.timerLength, 20);
  setTimerLength(diary, std::nullopt);
  EXPECT_EQ(diary.state.options.timerLength, std::nullopt);
  EXPECT_EQ(readSettings(folder()).options.timerLength, std::nullopt);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(TimerRecording, ALengthNotWrittenIsNotKept) {
  setTimerLength(diary, 20);  // no settings file: the section is never started
  // The state follows the file: when the write fails, the old value stays, so the running diary
  // and its next start agree.
  EXPECT_EQ(diary.state.options.timerLength, std::nullopt);
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{U"ﾀｲﾏｰ設定ｴﾗｰ spnLength"});
  EXPECT_FALSE(settingsFileExists(folder()));
}

}  // namespace
}  // namespace nuvelo
