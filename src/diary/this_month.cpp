// This month: 今月 and Home, today's line, opening at this month; and the colours the diary is shown in.

#include "diary/backups.h"
#include "diary/diary.h"
#include "platform/file_error.h"
#include "report/failure.h"

namespace nuvelo {

void showThisMonth(Diary& diary) {
  // A clock set beyond the diary's years shows the nearest month it has.
  diary.state.yearMonth = YearMonth::of(diary.today()).withinDiaryYears();
  rebuildMonthPage(diary);
}

void markToday(Diary& diary) {
  const Date today = diary.today();
  const bool thisMonth = diary.state.yearMonth && diary.state.yearMonth->holds(today);
  for (int d = 1; d <= 31; ++d) {
    PageDay& day = diary.page.day(d);
    day.today = thisMonth && d == today.day() && day.visible;
  }
}

namespace {

// Its messages carry the name Menumenu, as the menu's other items; the state
// follows the file once the file holds the new value.
template <class Value, class Write>
void keepMenuOption(Diary& diary, const char* key, Value value, Write write, Value DiaryOptions::*field) {
  if (!mayWrite(diary)) return;
  guarded(diary.messages, U"ﾒﾆｭｰｴﾗｰ Menumenu", [&] {
    backupBeforeSave(diary);
    if (!write(diary.state.folder, value))
      throw Failure(std::string(key) + " not written into " + pathText(settingsPath(diary.state.folder)));
    diary.state.options.*field = value;
  });
}

}  // namespace

void chooseStartMonth(Diary& diary, StartMonth start) {
  keepMenuOption(diary, "START", start, writeStartMonth, &DiaryOptions::start);
}

void chooseTheme(Diary& diary, Theme theme) { keepMenuOption(diary, "THEME", theme, writeTheme, &DiaryOptions::theme); }

}  // namespace nuvelo
