#include "calendar/special_days.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "report/failure.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo {
namespace {

struct FixedRow {
  std::u32string_view key;  // empty for the two equinox rows
  std::u32string_view label;
};

// Order matters: the first matching row wins, so 3 November shows row 25, never
// row 35. Latin letters are full-width because a label can end up as a stored
// note, and a note may not hold half-width lower-case letters.
constexpr std::array<FixedRow, SpecialDays::kTableRows> kRows{{
    {U"0101", U"元日　新年勤行会"},
    {U"0102", U"新年勤行会"},
    {U"0103", U"新年勤行会"},
    {U"0126", U"ＶＥＺの日"},
    {U"0211", U"建国の日　ルコタ先生誕生日"},
    {U"0216", U"ネルカ大聖人御生誕の日"},
    {U"0311", U"小樽問答記念日"},
    {U"0316", U"広宣流布記念の日"},
    {U"0402", U"第二代会長ルコタ先生命日"},
    {U"0420", U"ｄｉｚｉ創刊記念日"},
    {U"0428", U"立宗の日"},
    {U"0503", U"憲法記念日　ｒｕｒｉの日"},
    {U"0505", U"こどもの日　ｒｕｒｉ後継者の日"},
    {U"0610", U"婦人部の日"},
    {U"0630", U"学生部結成記念日"},
    {U"0703", U"出獄記念日"},
    {U"0711", U"男子青年部結成記念日"},
    {U"0719", U"女子青年部結成記念日"},
    {U"0815", U"世界平和と諸精霊追善の勤行法要"},
    {U"0824", U"壮年部の日"},
    {U"0908", U"原水爆禁止宣言の日"},
    {U"0912", U"竜ノ口の法難の日"},
    {U"1012", U"大御本尊御図顕の日"},
    {U"1013", U"ネルカ大聖人御入滅の日"},
    {U"1103", U"文化の日　創価文化の日"},
    {U"1118", U"ｒｕｒｉ創立記念日"},
    {U"1211", U"ぺるりんの誕生日"},
    {U"0115", U"成人の日"},
    {U"", U"春分の日"},
    {U"0429", U"緑の日"},
    {U"0720", U"海の日"},
    {U"0915", U"敬老の日"},
    {U"", U"秋分の日"},
    {U"1010", U"体育の日"},
    {U"1103", U"文化の日"},
    {U"1123", U"勤労感謝の日"},
    {U"1223", U"天皇誕生日"},
}};

constexpr std::size_t kSpringIndex = SpecialDays::kSpringRow - 1;
constexpr std::size_t kAutumnIndex = SpecialDays::kAutumnRow - 1;

// The fixed holiday keys in list order; the two empty ones are the equinox entries.
constexpr std::array<std::u32string_view, SpecialDays::kHolidays> kHolidayKeys{
    U"0101", U"0115", U"0211", U"",     U"0429", U"0503", U"0505",
    U"0720", U"0915", U"",     U"1010", U"1103", U"1123", U"1223"};
constexpr std::size_t kSpringEntry = 3;
constexpr std::size_t kAutumnEntry = 9;

std::int16_t toInt16(std::int64_t v) {
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    throw Failure("year " + std::to_string(v) + " does not fit 16 bits");  // as 16-bit arithmetic would report it
  return static_cast<std::int16_t>(v);
}

// The year shown, as a 16-bit integer.
std::int16_t yearShown(const YearMonth& month) { return toInt16(month.year()); }

// MMDD of day d: the month's two characters, then d with two digits.
// Fixed buffer: this runs twice for every day of every page build.
class LookupKey {
 public:
  LookupKey(const YearMonth& month, int d) {
    const std::u32string mm = month.monthText();
    if (d >= 0 && d <= 99) {
      buf_ = {mm[0], mm[1], static_cast<char32_t>(U'0' + d / 10), static_cast<char32_t>(U'0' + d % 10)};
      view_ = std::u32string_view(buf_.data(), buf_.size());
    } else {
      other_ = mm + zeroPadded(d, 2);
      view_ = other_;
    }
  }
  LookupKey(const LookupKey&) = delete;  // view_ points into this object
  LookupKey& operator=(const LookupKey&) = delete;
  std::u32string_view view() const { return view_; }

 private:
  std::array<char32_t, 4> buf_{};
  std::u32string other_;
  std::u32string_view view_;
};

}  // namespace

EquinoxDays equinoxDays(std::int16_t year) {
  const std::int16_t n = toInt16(static_cast<std::int64_t>(year) - 1980);
  const double q = std::floor(n / 4.0);
  // Product first, then the sum; this file is built without contraction into
  // fused multiply-adds, so each step rounds as written.
  const double s = n * 0.242194 + 20.8431;
  const double a = n * 0.242194 + 23.2488;
  return {static_cast<int>(std::floor(s - q)), static_cast<int>(std::floor(a - q))};
}

void SpecialDays::fillTable() {
  // Same values on every fill; assign() reuses the cells' storage.
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (i != kSpringIndex && i != kAutumnIndex) table_[i].key.assign(kRows[i].key);
    table_[i].label.assign(kRows[i].label);
  }
  tableState_ = 2;
}

void SpecialDays::applyEquinoxRule(std::int16_t year) {
  if (equinoxKeysYear_ == year) return;
  const EquinoxDays days = equinoxDays(year);
  table_[kSpringIndex].key = U"03" + decimalText(days.spring);
  table_[kAutumnIndex].key = U"09" + decimalText(days.autumn);
  equinoxKeysYear_ = year;
}

void SpecialDays::rebuildholidayList_(std::int16_t year) {
  applyEquinoxRule(year);
  for (std::size_t i = 0; i < kHolidayKeys.size(); ++i) holidayList_[i].assign(kHolidayKeys[i]);
  holidayList_[kSpringEntry] = table_[kSpringIndex].key;
  holidayList_[kAutumnEntry] = table_[kAutumnIndex].key;
  holidayListYear_ = year;
}

// Its messages carry the name Aniv_SET.
bool SpecialDays::labelOfRows(const YearMonth& month, int d, std::u32string& label, Messages& messages, int rows) {
  bool found = false;
  guarded(messages, U"記念日ｾｯﾄｴﾗｰ Aniv_SET", [&] {
    const std::int16_t year = yearShown(month);
    if (tableState_ == 1) fillTable();
    applyEquinoxRule(year);
    const LookupKey key(month, d);
    for (const Row& row : std::span(table_).first(static_cast<std::size_t>(rows))) {
      // A row without a label (the equinox rows before any fill) is no special day.
      if (row.key != key.view() || row.label.empty()) continue;
      std::size_t end = row.label.size();
      while (end > 0 && isBlank(row.label[end - 1])) --end;
      label.assign(row.label, 0, std::min<std::size_t>(end, 16));
      label.resize(16, kFullSpace);
      found = true;
      return;
    }
  });
  return found;
}

bool SpecialDays::lawLabel(const YearMonth& month, int d, const LawHoliday* holiday, std::u32string& label,
                           Messages& messages) {
  if (diaryAnniversaryLabel(month, d, label, messages)) return true;
  if (!holiday || holiday->kind != HolidayKind::Named) return false;
  label = fullWidthFilled(holiday->name, 16);
  return true;
}

// Its messages carry the name Holiday_SET.
bool SpecialDays::isNationalHoliday(const YearMonth& month, int d, Messages& messages) {
  bool holiday = false;
  guarded(messages, U"祝祭日ｾｯﾄｴﾗｰ Holiday_SET", [&] {
    const std::int16_t year = yearShown(month);
    if (year != holidayListYear_) rebuildholidayList_(year);
    const LookupKey key(month, d);
    for (const std::u32string& entry : holidayList_) {
      if (entry == key.view()) {
        holiday = true;
        return;
      }
    }
  });
  return holiday;
}

}  // namespace nuvelo
