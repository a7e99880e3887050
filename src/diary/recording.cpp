// Recording a day: the press on a day line, the entry dialog, the line and
// totals rewritten, the save and the encouragement.

#include "common/failure.h"
#include "diary/day_entry.h"
#include "diary/diary.h"
#include "diary/month_store.h"

namespace nuvelo {

// Its messages carry the name lblDay_MouseDown.
void pressDay(Diary& diary, int day) {
  guarded(diary.messages, U"ｴﾗｰ lblDay_MouseDown", [&] {
    if (day < 1 || day > 31) return;
    // A page that never got built for a real month holds sample or stale lines;
    // saving them would write them into the ledger as if they were days.
    if (!diary.page.builtForRealMonth || !diary.page.day(day).visible) return;

    DiaryState& s = diary.state;
    PageDay& line = diary.page.day(day);
    const EntryForm form = entryFormFor(s.yearMonth, day, line);
    // Closed without 入力, the day keeps what its line showed; the steps below
    // run either way.
    const DayEntry entry =
        diary.windows.askDayEntry(form, diary.messages).value_or(DayEntry{line.minutes, shownNote(line)});

    line.minutes = entry.minutes;
    line.repetitions = repetitions(valueOf(entry.minutes), valueOf(s.rate));
    line.note = entry.note;
    line.label.clear();

    const int days = countDaysOfMonth(diary);
    writeMonthTotals(diary.page, minutesOnPage(diary.page, days), valueOf(s.rate));
    saveMonthToLedger(diary);

    if (const auto message = encouragementFor(valueOf(entry.minutes)))
      diary.messages.show(MessageKind::Information, *message);
  });
}

}  // namespace nuvelo
