// Recording a day: the press on a day line (or the timer's 記録), the entry
// dialog, the line and totals rewritten, the save and the encouragement.

#include "diary/day_entry.h"
#include "diary/diary.h"
#include "diary/month_store.h"
#include "ledger/day_rules.h"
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

// What follows the entry dialog: line and totals rewritten, month saved, encouragement.
void recordEntry(Diary& diary, int day, const DayEntry& entry) {
  const DiaryState& s = diary.state;
  PageDay& line = diary.page.day(day);
  line.minutes = entry.minutes;
  line.repetitions = repetitions(valueOf(entry.minutes), s.rate);
  line.note = entry.note;
  line.label.clear();

  writeMonthTotals(diary.page, minutesOnPage(diary.page, s.yearMonth->days()), s.rate);
  saveMonthToLedger(diary);

  if (const auto message = encouragementFor(valueOf(entry.minutes)))
    diary.messages.show(MessageKind::Information, *message);
}

}  // namespace

void pressDay(Diary& diary, int day) {
  guarded(diary.messages, kRecordingFailure, [&] {
    if (!recordable(diary, day) || !mayWrite(diary)) return;
    PageDay& line = diary.page.day(day);
    const EntryForm form = entryFormFor(*diary.state.yearMonth, day, line);
    // Closed without 入力, the day keeps what its line showed; the steps
    // after the dialog run either way.
    const DayEntry entry =
        diary.windows.askDayEntry(form, diary.messages).value_or(DayEntry{line.minutes, shownNote(line)});
    recordEntry(diary, day, entry);
  });
}

void startTimer(Diary& diary) { diary.timer.start(diary.today()); }

bool recordFromTimer(Diary& diary) {
  // Read-only, the timer runs on with its time, to be recorded elsewhere.
  if (!mayWrite(diary)) return false;
  ChantingTimer& timer = diary.timer;
  timer.pause();
  const std::optional<Date> date = timer.day();
  if (!date) return false;
  if (!diary.state.yearMonth || !diary.state.yearMonth->holds(*date)) {
    diary.state.yearMonth = YearMonth::of(*date);
    rebuildMonthPage(diary);
  }
  bool recorded = false;
  guarded(diary.messages, kRecordingFailure, [&] {
    const int day = date->day();
    if (!recordable(diary, day)) return;
    const PageDay& line = diary.page.day(day);
    EntryForm form = entryFormFor(*diary.state.yearMonth, day, line);
    form.minutes = decimalText(timedDayMinutes(integerValueOf(line.minutes), timer.wholeMinutes()));
    // Closed without 入力 the timed minutes are still to be recorded: nothing changes.
    const std::optional<DayEntry> entry = diary.windows.askDayEntry(form, diary.messages);
    if (!entry) return;
    timer.reset();
    recorded = true;
    recordEntry(diary, day, *entry);
  });
  return recorded;
}

bool confirmTimerClose(Diary& diary) {
  if (!diary.timer.hasTime()) return true;
  enum Answer : std::size_t { Record, DoNotRecord, Cancel };
  switch (diary.messages.ask(kTimerUnrecorded, {U"記録する", U"記録しない", U"キャンセル"})) {
    case Record:
      // Left without 入力 the time is still unrecorded, so the window stays.
      return recordFromTimer(diary);
    case DoNotRecord:
      diary.timer.reset();
      return true;
    default:
      return false;
  }
}

}  // namespace nuvelo
