#pragma once
// The diary: its state, its month page and what it asks of the windows, owned
// in one place and passed to every use case (start-up, page build, stepping
// months, recording a day, the menu's actions).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "backup/backup_keeper.h"
#include "calendar/civil_date.h"
#include "calendar/special_days.h"
#include "calendar/year_month.h"
#include "diary/chanting_timer.h"
#include "diary/month_page.h"
#include "ledger/settings_file.h"
#include "report/messages.h"
#include "text/text.h"

namespace nuvelo {

struct DiaryState {
  // The month shown: NOWYM at start-up, then as stepped or chosen. None before
  // start-up and while a first run's settings dialog is open.
  std::optional<YearMonth> yearMonth;
  double rate = 0;               // repetitions per hour, the value of RIZUMU
  std::filesystem::path folder;  // the data folder: NUVELO.INI and REDOZAV/
  DiaryOptions options;          // [NUVELO], read at start-up
  SpecialDays specialDays;
  // Set when no folder lock could be had (openReadOnly): why. The month is
  // shown, but nothing is recorded or written.
  std::optional<std::string> readOnly;
};

// What the entry dialog shows when it opens.
struct EntryForm {
  std::u32string dateLabel;  // "1998/12/05"
  std::u32string minutes;    // as shown on the line, trimmed
  std::u32string note;       // as shown on the line, trimmed
};

// What the user entered: minutes right-aligned in 3 characters, the note
// filled with full-width spaces to 16.
struct DayEntry {
  std::u32string minutes;
  std::u32string note;
  bool operator==(const DayEntry&) const = default;
};

enum class SettingsResult { Saved, Cancelled };

class Diary;

// What the windows provide to the diary: the modal dialogs and closing the main window.
class DiaryWindows {
 public:
  virtual ~DiaryWindows() = default;
  // The entry dialog; nothing when it was closed without 入力.
  virtual std::optional<DayEntry> askDayEntry(const EntryForm& form, Messages& messages) = 0;
  // The settings dialog, run on the diary's settings form.
  virtual SettingsResult askSettings(Diary& diary) = 0;
  virtual void showAbout(Diary& diary) = 0;
  virtual void closeMainWindow() = 0;
};

class Diary {
 public:
  Diary(Messages& m, DiaryWindows& w) : messages(m), windows(w) {}
  Diary(const Diary&) = delete;
  Diary& operator=(const Diary&) = delete;

  DiaryState state;
  MonthPage page;
  Messages& messages;
  DiaryWindows& windows;
  bool mainWindowClosed = false;
  // What "today" is; tests fix it, the program asks the system.
  std::function<Date()> today = localToday;
  // The chanting timer; tests give it their own clock.
  ChantingTimer timer;
  // The backup generations: off until the program switches them on.
  BackupKeeper backups;

  void closeMainWindow() {
    mainWindowClosed = true;
    windows.closeMainWindow();
  }
};

// What every use case that writes says instead while the diary is read-only.
inline constexpr char32_t kReadOnlyDiary[] =
    U"この記帳フォルダをロックできないため、記録できません（読み取り専用で開いています）";

// Before start-up, when another diary or nuvelo-ledger could write the folder
// unseen (no lock could be had): the diary runs read-only. `why` names the
// lock's failure; it goes to the failure log at once.
void openReadOnly(Diary& diary, const std::string& why);

// At the start of every use case that writes: false, once the read-only
// message has been shown, when the diary is read-only.
bool mayWrite(Diary& diary);

// Start-up: the data folder (the current one when none is given), the settings
// or the first run, then the page. False when the main window has been closed
// during it (broken settings file, first run cancelled).
bool startDiary(Diary& diary, std::optional<std::filesystem::path> folder = std::nullopt);

// Builds the whole page for the month in yearMonth, the day lines beyond the
// month's last day hidden.
void rebuildMonthPage(Diary& diary);

// Steps yearMonth and rebuilds the page; nothing is written. At 1972年 1月度
// (▽) and 2099年12月度 (▲) the step stops and nothing changes.
void stepMonth(Diary& diary, Step step);

// A press (any mouse button, Enter or Space) on day line `day`: entry dialog,
// line and totals rewritten, month saved, encouragement.
void pressDay(Diary& diary, int day);

// 今月 and Home: the month of today, rebuilt as ▲ / ▽ rebuild; nothing is
// written. A today outside the diary's years shows its first or last month.
void showThisMonth(Diary& diary);

// Marks the line of today, read afresh, and no other; the page build calls it,
// and the window again after midnight.
void markToday(Diary& diary);

// 起動時は今月を表示: kept in [NUVELO] START and in the state.
void chooseStartMonth(Diary& diary, StartMonth start);

// 暗い配色: kept in [NUVELO] THEME and in the state; the windows take their
// colours from the state.
void chooseTheme(Diary& diary, Theme theme);

// The timer's 開始 with today's date.
void startTimer(Diary& diary);

// The timer's 記録: shows the month of its day when another is shown, and
// opens the entry dialog for that day with its recorded minutes plus the timed
// whole minutes (at most 999) and its note. After 入力 the steps of a press
// follow, and once the month is saved the added minutes come off the timer,
// which stops with the seconds beyond them. Left without 入力, the timer is
// as 記録 found it, running if it ran. True when a day was recorded.
bool recordFromTimer(Diary& diary);

// Before the timer window or the diary closes: with timed minutes not yet
// recorded, asks whether to record them (timerUnrecordedQuestion). True when
// the window may close; the timer is then back at 0:00, and seconds short of a
// minute, which no day can hold, go without a question.
bool confirmTimerClose(Diary& diary);

// 長さ: the timer's optional length in minutes, kept in [NUVELO] and in the
// state. A failed write shows "ﾀｲﾏｰ設定ｴﾗｰ spnLength" and changes nothing.
void setTimerLength(Diary& diary, std::optional<int> minutes);

enum class MenuItem { CumulativeTotals = 1, Settings = 2, Quit = 3 };  // 累計, 設定, 終了
void chooseMenuItem(Diary& diary, MenuItem item);

// 累計: every year ledger file summed, shown as one information message.
void showCumulativeTotals(Diary& diary);

// ﾍﾙﾌﾟ → ﾊﾞｰｼﾞｮﾝ情報.
void openAbout(Diary& diary);

}  // namespace nuvelo
