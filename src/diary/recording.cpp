// Recording a day: the press on a day line (or the timer's 記録), the entry
// dialog, the line and totals rewritten, the save and the encouragement.

#include "diary/day_entry.h"
#include "diary/diary.h"
#include "diary/month_store.h"
#include "ledger/day_rules.h"
#include "ledger/settings_file.h"
#include "report/failure.h"

namespace nuvelo {

namespace {

// Its messages carry the name lblDay_MouseDown: the one recording path,
// whichever way the dialog was opened.
constexpr char32_t kRecordingFailure[] = U"ｴﾗｰ lblDay_MouseDown";

// A page that never got built for a real month holds sample or stale lines;
// saving them would write them into the ledger as if they were days.
bool recordable(const Diary& diary, int day) {
  return day >= 1 && day <= 31 && diary.state.yearMonth && diary.page.builtForRealMonth && diary.page.day(day).visible;
}

// What follows 入力: line and totals rewritten, month saved, encouragement.
// True when the month was saved; a failed save has shown its failure, and
// praise for a day the file does not hold would mislead.
bool recordEntry(Diary& diary, int day, const DayEntry& entry) {
  const DiaryState& s = diary.state;
  PageDay& line = diary.page.day(day);
  line.minutes = entry.minutes;
  line.repetitions = repetitions(valueOf(entry.minutes), s.rate);
  line.note = entry.note;
  // A label that stays a label keeps showing on a day still without a note.
  if (diary.page.labels == LabelRule::BecomesNote || !isBlankText(entry.note)) line.label.clear();

  writeMonthTotals(diary.page, minutesOnPage(diary.page, s.yearMonth->days()), s.rate);
  if (!saveMonthToLedger(diary)) return false;

  if (const auto message = encouragementFor(valueOf(entry.minutes)))
    diary.messages.show(MessageKind::Information, *message);
  return true;
}

}  // namespace

void pressDay(Diary& diary, int day) {
  guarded(diary.messages, kRecordingFailure, [&] {
    if (!recordable(diary, day) || !mayWrite(diary)) return;
    const EntryForm form = entryFormFor(*diary.state.yearMonth, day, diary.page.day(day), diary.page.labels);
    // Left by Esc or the close box, nothing is rewritten, saved or said.
    if (const std::optional<DayEntry> entry = diary.windows.askDayEntry(form, diary.messages))
      recordEntry(diary, day, *entry);
  });
}

void startTimer(Diary& diary) { diary.timer.start(diary.today()); }

bool recordFromTimer(Diary& diary) {
  // Read-only, the timer runs on with its time, to be recorded elsewhere.
  if (!mayWrite(diary)) return false;
  ChantingTimer& timer = diary.timer;
  const std::optional<Date> date = timer.day();
  if (!date) return false;
  // The time as 記録 found it: what the entry offers, and what 入力 takes off the clock.
  const std::chrono::nanoseconds reading = timer.elapsed();
  if (!diary.state.yearMonth || !diary.state.yearMonth->holds(*date)) {
    diary.state.yearMonth = YearMonth::of(*date);
    rebuildMonthPage(diary);
  }
  bool recorded = false;
  guarded(diary.messages, kRecordingFailure, [&] {
    const int day = date->day();
    if (!recordable(diary, day)) return;
    const PageDay& line = diary.page.day(day);
    EntryForm form = entryFormFor(*diary.state.yearMonth, day, line, diary.page.labels);
    const std::int64_t before = integerValueOf(line.minutes);
    const std::int64_t offered = timedDayMinutes(before, wholeMinutesOf(reading));
    form.minutes = decimalText(offered);
    // Left without 入力 the timer goes on as if 記録 had not been pressed.
    const std::optional<DayEntry> entry = diary.windows.askDayEntry(form, diary.messages);
    if (!entry) return;
    recorded = recordEntry(diary, day, *entry);
    // The minutes the entry added come off the clock once the file holds
    // them; the seconds beyond stay on it.
    if (recorded) timer.takeRecorded(reading, offered - before);
  });
  return recorded;
}

void setTimerLength(Diary& diary, std::optional<int> minutes) {
  guarded(diary.messages, U"ﾀｲﾏｰ設定ｴﾗｰ spnLength", [&] {
    if (!writeTimerLength(diary.state.folder, minutes))
      throw Failure(settingsPath(diary.state.folder).string() + ": cannot write TIMER: " + systemErrorText());
    diary.state.options.timerLength = minutes;
  });
}

bool confirmTimerClose(Diary& diary) {
  ChantingTimer& timer = diary.timer;
  if (timer.hasMinutes()) {
    enum Answer : std::size_t { Record, DoNotRecord, Cancel };
    const std::size_t answer =
        diary.messages.ask(timerUnrecordedQuestion(timer.elapsed()), {U"記録する", U"記録しない", U"キャンセル"});
    // Left without 入力 the time is still unrecorded, so the window stays.
    if (answer == Cancel || (answer == Record && !recordFromTimer(diary))) return false;
  }
  timer.reset();
  return true;
}

}  // namespace nuvelo
