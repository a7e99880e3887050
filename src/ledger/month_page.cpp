#include "ledger/month_page.h"

#include "common/guard.h"
#include "common/to_upper.h"
#include "ledger/calendar_math.h"
#include "ledger/read_save_db.h"
#include "ledger/settings_file.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {
constexpr char32_t kWeekdays[] = U"日月火水木金土";

// The design-time texts, shown only where a page build never reached.
const std::u32string kSampleLine = U" 1 月 120分 13000編 あいうえおかきくけこさしすせそた";
}  // namespace

MonthPage::MonthPage() : caption(U"1998年12月度"), totalTime(U"月計 999時間 59分"), totalRepetitions(U"月計100000偏") {
  for (auto& l : lines) l.text = kSampleLine;
}

std::u32string monthCaption(std::u32string_view cym) {
  const std::u32string mm = rightChars(cym, 2);
  const std::int64_t m = integerValueOf(mm);
  return leftChars(cym, 4) + U"年" + (m >= 10 ? mm : U" " + decimalText(m)) + U"月度";
}

std::u32string repetitionsColumn(std::int64_t reps) { return rightAligned(leftChars(decimalText(reps), 5), 5); }

std::u32string dayLineText(int day, int weekday, std::u32string_view minutes3, std::int64_t reps,
                           std::u32string_view note16) {
  std::u32string t = day < 10 ? U" " + decimalText(day) : decimalText(day);
  t += U' ';
  t += kWeekdays[weekday - 1];
  t += U' ';
  t += rightAligned(minutes3, 3);
  t += U"分 ";
  t += repetitionsColumn(reps);
  t += U"遍 ";
  t += fullWidthFilled(note16, 16);
  return t;
}

std::int64_t minutesOnPage(const MonthPage& page, int days) {
  std::int64_t total = 0;
  for (int d = 1; d <= days && d <= 31; ++d) total += integerValueOf(charsAt(page.line(d).text, 6, 8));
  return total;
}

void writeMonthTotals(Diary& diary, std::int64_t minuteTotal) {
  const double rate = valueOf(diary.state.Rhythm);
  diary.page.totalTime = U"月計 " + decimalText(minuteTotal / 60) + U"時間 " + decimalText(minuteTotal % 60) + U"分";
  diary.page.totalRepetitions = U"月計 " + groupedText(repetitions(static_cast<double>(minuteTotal), rate)) + U"遍";
}

int Days_SET(Diary& diary) {
  const std::u32string_view cym = diary.state.CurrentYearMonth;
  const std::int64_t m = integerValueOf(rightChars(cym, 2));
  const std::int64_t y = integerValueOf(leftChars(cym, 4));
  const int days = daysInMonth(y, m);
  for (int d = days + 1; d <= 31; ++d) diary.page.line(d).visible = false;
  diary.state.DaysInMonth = static_cast<std::int16_t>(days);
  return days;
}

namespace {

void buildPage(Diary& diary) {
  DiaryState& s = diary.state;
  MonthPage& page = diary.page;
  page.builtForRealMonth = false;
  const std::u32string cym = s.CurrentYearMonth.str();
  page.caption = monthCaption(cym);
  for (int d = 29; d <= 31; ++d) page.line(d).visible = true;
  const int days = Days_SET(diary);

  DayRecords records(static_cast<std::size_t>(days), DayRecord::blank());
  ReadSaveDB(diary, 0, records);
  s.specialDays.requestFill();

  const std::int64_t y = integerValueOf(leftChars(cym, 4));
  const std::int64_t m = integerValueOf(rightChars(cym, 2));
  const double rate = valueOf(s.Rhythm);
  std::int64_t minuteTotal = 0;
  bool carry = false;
  std::u32string label(16, kFullSpace);
  for (int d = 1; d <= days; ++d) {
    const int w = weekday(y, m, d);
    if (w == 0) throw Failure{};  // not a real date: no weekday to show
    DayRecord& rec = records[static_cast<std::size_t>(d - 1)];
    const std::int64_t reps = repetitions(valueOf(rec.Minutes), rate);
    if (isBlankText(rec.Note.str()) && s.specialDays.Aniv_SET(cym, d, label, diary.messages)) rec.Note = label;

    DayLine& line = page.line(d);
    line.colour = LineColour::Black;
    line.text = dayLineText(d, w, rec.Minutes, reps, rec.Note);
    if (w == 1) line.colour = LineColour::Red;
    if (w == 7) line.colour = LineColour::Blue;
    int mark = 0;
    s.specialDays.Holiday_SET(cym, d, mark, diary.messages);
    if (mark == 1 || carry) {
      line.colour = LineColour::Red;
      carry = (w == 1);
    }
    minuteTotal += integerValueOf(charsAt(line.text, 6, 8));
  }
  writeMonthTotals(diary, minuteTotal);
  page.builtForRealMonth = (m >= 1 && m <= 12);
}

// Mode 1: find the folder and the settings; false when the page must not be built.
bool startUp(Diary& diary) {
  DiaryState& s = diary.state;
  s.AppFolder = fs::current_path();
  const fs::path redozav = ledgerFolder(s.AppFolder);
  std::error_code ec;
  if (!fs::is_directory(redozav, ec)) fs::create_directory(redozav);  // throws: DB一般ｴﾗｰ
  s.CurrentYearMonth = U"";
  if (settingsFileExists(s.AppFolder)) {
    s.CurrentYearMonth = readSetting(s.AppFolder, "NOWYM");
    s.Rhythm = readSetting(s.AppFolder, "RIZUMU");
    if (!readsAsNumber(s.CurrentYearMonth)) {
      diary.messages.show(MessageKind::Critical, U"INIﾌｧｲﾙが壊れています GetDB_SET");
      diary.closeMainWindow();
      return false;
    }
    return true;
  }
  diary.shell.showSettingsDialog(diary);
  if (s.SettingsCancelled == 1) {
    diary.closeMainWindow();
    return false;
  }
  if (s.SettingsCancelled == 0) {
    GetDB_SET(diary, 2);
    diary.messages.show(MessageKind::Information, U"さぁ、大勝利していきましょう！！");
    return false;
  }
  return true;
}

}  // namespace

void GetDB_SET(Diary& diary, int mode) {
  guarded(diary.messages, U"DB一般ｴﾗｰ GetDB_SET", [&] {
    if (mode == 1 && !startUp(diary)) return;
    buildPage(diary);
  });
}

bool Form_Load(Diary& diary) {
  guarded(diary.messages, U"Mainﾌｫｰﾑﾛｰﾄﾞｴﾗｰ Form_Load", [&] {
    GetDB_SET(diary, 1);
    diary.state.HelpFile = diary.state.AppFolder / "nuvelo.hlp";
  });
  return !diary.mainWindowClosed;
}

}  // namespace nuvelo
