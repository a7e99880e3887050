// Start-up and the page build: the routines whose messages carry the names
// Form_Load (start-up) and GetDB_SET (the build and the start-up's file steps).

#include <array>
#include <vector>

#include "calendar/calendar_math.h"
#include "calendar/holiday_law.h"
#include "diary/backups.h"
#include "diary/diary.h"
#include "diary/month_store.h"
#include "ledger/day_rules.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "report/failure.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

constexpr char32_t kBuildFailure[] = U"DB一般ｴﾗｰ GetDB_SET";

LineColour weekdayColour(int w) {
  if (w == 1) return LineColour::Red;
  if (w == 7) return LineColour::Blue;
  return LineColour::Black;
}

constexpr char32_t kSubstituteHoliday[] = U"振替休日";
constexpr char32_t kCitizensHoliday[] = U"国民の休日";

// The names behind a holiday's red and a label, for the line's description.
// A label naming a holiday and an anniversary joins them with a full-width
// space, the holiday first; `holidayName` is the holiday's when known apart
// from the label.
void nameSpecialDay(PageDay& day, const std::u32string& shownLabel, std::u32string holidayName) {
  const std::u32string label = trim(shownLabel);
  std::u32string anniversary = label;
  if (day.holiday) {
    if (const auto space = label.find(kFullSpace); space != std::u32string::npos) {
      if (holidayName.empty()) holidayName = label.substr(0, space);
      anniversary = trim(std::u32string_view(label).substr(space + 1));
    } else if (holidayName.empty() || label == holidayName) {
      if (holidayName.empty()) holidayName = label;
      anniversary.clear();
    }
  }
  day.holidayName = std::move(holidayName);
  day.anniversaryName = std::move(anniversary);
}

// The fixed table: any of its rows labels the day, its holidays are red and
// a holiday on a Sunday carries the red to the next day.
void markByTable(Diary& diary, const YearMonth& ym, int d, bool noteBlank, PageDay& day, bool& carry) {
  SpecialDays& table = diary.state.specialDays;
  std::u32string label(16, kFullSpace);
  if (noteBlank && table.anniversaryLabel(ym, d, label, diary.messages)) day.label = fullWidthFilled(label, 16);
  day.colour = weekdayColour(day.weekday);
  const bool listed = table.isNationalHoliday(ym, d, diary.messages);
  if (listed || carry) {
    day.colour = LineColour::Red;
    day.holiday = true;
    carry = (day.weekday == 1);
  }
  nameSpecialDay(day, day.label, day.holiday && !listed ? kSubstituteHoliday : U"");
}

// The law of the year shown: the diary's own anniversaries label first, then
// the holiday's name; substitute and citizens' holidays are red unlabelled.
void markByLaw(Diary& diary, const YearMonth& ym, int d, bool noteBlank, const LawHoliday* holiday, PageDay& day) {
  std::u32string label(16, kFullSpace);
  if (noteBlank && diary.state.specialDays.lawLabel(ym, d, holiday, label, diary.messages))
    day.label = fullWidthFilled(label, 16);
  day.colour = holiday ? LineColour::Red : weekdayColour(day.weekday);
  day.holiday = holiday != nullptr;
  std::u32string name;
  if (holiday)
    name = holiday->kind == HolidayKind::Named        ? holiday->name
           : holiday->kind == HolidayKind::Substitute ? kSubstituteHoliday
                                                      : kCitizensHoliday;
  nameSpecialDay(day, day.label, std::move(name));
}

void buildPage(Diary& diary) {
  DiaryState& s = diary.state;
  MonthPage& page = diary.page;
  page.builtForRealMonth = false;
  page.labels = s.options.holidays == HolidayMode::Law ? LabelRule::StaysLabel : LabelRule::BecomesNote;
  if (!s.yearMonth) throw Failure("no month to show");
  const YearMonth ym = *s.yearMonth;
  page.caption = monthCaption(ym);
  const int days = ym.days();
  // Lines 29 to 31 show only in a month that has them.
  for (int d = 29; d <= 31; ++d) page.day(d).visible = d <= days;

  DayRecords records = loadMonthFromLedger(diary);
  s.specialDays.requestFill();

  std::int64_t minuteTotal = 0;
  bool carry = false;
  const std::vector<LawHoliday> lawYear =
      s.options.holidays == HolidayMode::Law ? lawHolidaysOf(ym.year()) : std::vector<LawHoliday>{};
  std::array<const LawHoliday*, 32> lawDays{};
  for (const LawHoliday& h : lawYear)
    if (h.month == ym.month()) lawDays.at(static_cast<std::size_t>(h.day)) = &h;
  for (int d = 1; d <= days; ++d) {
    const int w = weekday(ym.year(), ym.month(), d);
    if (w == 0)
      throw Failure("no weekday for " + toUtf8(ym.yearText() + U"/" + ym.monthText()) + " day " + std::to_string(d));
    const DayRecord& rec = records[static_cast<std::size_t>(d - 1)];
    PageDay& day = page.day(d);
    day.written = true;
    day.weekday = w;
    day.minutes = rightAligned(rec.Minutes, 3);
    day.repetitions = repetitions(valueOf(rec.Minutes), s.rate);
    day.note = fullWidthFilled(rec.Note, 16);
    day.label.clear();
    day.holiday = false;
    const bool noteBlank = isBlankText(rec.Note.str());
    if (s.options.holidays == HolidayMode::Law)
      markByLaw(diary, ym, d, noteBlank, lawDays[static_cast<std::size_t>(d)], day);
    else
      markByTable(diary, ym, d, noteBlank, day, carry);
    minuteTotal += integerValueOf(day.minutes);
  }
  writeMonthTotals(page, minuteTotal, s.rate);
  page.builtForRealMonth = ym.isReal();
  markToday(diary);
}

// A FIFO, socket or device named NUVELO.INI is a broken settings file, never
// a first run, which would replace it. A folder of that name stays a first run.
bool settingsPathHoldsNoFile(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status st = fs::status(settingsPath(folder), ec);  // looks, never opens
  return fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st);
}

void endWithBrokenSettings(Diary& diary) {
  diary.messages.show(MessageKind::Critical, U"INIﾌｧｲﾙが壊れています GetDB_SET");
  diary.closeMainWindow();
}

// REDOZAV, made when missing; a failure throws, the build's failure.
void ensureLedgerFolder(const fs::path& folder) {
  const fs::path redozav = ledgerFolder(folder);
  std::error_code ec;
  if (!fs::is_directory(redozav, ec)) fs::create_directory(redozav);
}

// The folder and the settings; false when the page must not be built.
bool findSettings(Diary& diary, const std::optional<fs::path>& folder) {
  DiaryState& s = diary.state;
  s.folder = folder ? *folder : fs::current_path();
  s.yearMonth.reset();
  if (settingsFileExists(s.folder)) {
    ensureLedgerFolder(s.folder);
    const Settings kept = readSettings(s.folder);
    const std::optional<YearMonth> month = kept.personal.yearMonth();
    s.rate = kept.personal.perHour();
    s.options = kept.options;
    if (!month) {
      endWithBrokenSettings(diary);
      return false;
    }
    // NOWYM stays as the settings dialog saved it; only the month shown differs.
    s.yearMonth = s.options.start == StartMonth::Today ? YearMonth::of(diary.today()) : *month;
    return true;
  }
  if (settingsPathHoldsNoFile(s.folder)) {
    ensureLedgerFolder(s.folder);
    endWithBrokenSettings(diary);
    return false;
  }
  // First run: the settings dialog, then the page and the welcome. Cancelled,
  // it leaves the folder as it found it.
  if (diary.windows.askSettings(diary) == SettingsResult::Cancelled) {
    diary.closeMainWindow();
    return false;
  }
  ensureLedgerFolder(s.folder);
  // New diaries follow the law; the mode is in force only once the file holds it.
  if (writeHolidayMode(s.folder, HolidayMode::Law)) s.options.holidays = HolidayMode::Law;
  rebuildMonthPage(diary);
  diary.messages.show(MessageKind::Information, U"さぁ、大勝利していきましょう！！");
  return false;
}

}  // namespace

void rebuildMonthPage(Diary& diary) {
  guarded(diary.messages, kBuildFailure, [&] { buildPage(diary); });
}

bool startDiary(Diary& diary, std::optional<fs::path> folder) {
  guarded(diary.messages, U"Mainﾌｫｰﾑﾛｰﾄﾞｴﾗｰ Form_Load", [&] {
    guarded(diary.messages, kBuildFailure, [&] {
      if (findSettings(diary, folder)) buildPage(diary);
    });
  });
  if (!diary.mainWindowClosed) noticeConflictCopies(diary);
  return !diary.mainWindowClosed;
}

}  // namespace nuvelo
