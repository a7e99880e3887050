#include "calendar/holiday_law.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "calendar/special_days.h"

namespace nuvelo {
namespace {

namespace chr = std::chrono;

enum class Rule {
  Fixed,          // month and day, every year in force
  NthMonday,      // the n-th Monday of the month
  SpringEquinox,  // the equinox days of the diary's yearly rule
  AutumnEquinox,
  Once,  // one date of its single year, by a law of its own
};

struct HolidayRule {
  std::u32string_view name;
  Rule rule;
  int month;
  int n;  // day of the month for Fixed and Once, which Monday for NthMonday
  int firstYear;
  int lastYear;
};

constexpr int kInForce = 9999;

// Each row is one holiday in one form, with the years that form was law. A
// holiday that moved or was renamed has a row for each form; the Olympic
// years 2020 and 2021 moved three of them by special laws.
constexpr std::array kRules{
    HolidayRule{U"元日", Rule::Fixed, 1, 1, 1949, kInForce},
    HolidayRule{U"成人の日", Rule::Fixed, 1, 15, 1949, 1999},
    HolidayRule{U"成人の日", Rule::NthMonday, 1, 2, 2000, kInForce},
    HolidayRule{U"建国記念の日", Rule::Fixed, 2, 11, 1967, kInForce},
    HolidayRule{U"天皇誕生日", Rule::Fixed, 2, 23, 2020, kInForce},
    HolidayRule{U"春分の日", Rule::SpringEquinox, 3, 0, 1949, kInForce},
    HolidayRule{U"天皇誕生日", Rule::Fixed, 4, 29, 1949, 1988},
    HolidayRule{U"みどりの日", Rule::Fixed, 4, 29, 1989, 2006},
    HolidayRule{U"昭和の日", Rule::Fixed, 4, 29, 2007, kInForce},
    HolidayRule{U"憲法記念日", Rule::Fixed, 5, 3, 1949, kInForce},
    HolidayRule{U"みどりの日", Rule::Fixed, 5, 4, 2007, kInForce},
    HolidayRule{U"こどもの日", Rule::Fixed, 5, 5, 1949, kInForce},
    HolidayRule{U"海の日", Rule::Fixed, 7, 20, 1996, 2002},
    HolidayRule{U"海の日", Rule::NthMonday, 7, 3, 2003, 2019},
    HolidayRule{U"海の日", Rule::Fixed, 7, 23, 2020, 2020},
    HolidayRule{U"海の日", Rule::Fixed, 7, 22, 2021, 2021},
    HolidayRule{U"海の日", Rule::NthMonday, 7, 3, 2022, kInForce},
    HolidayRule{U"山の日", Rule::Fixed, 8, 11, 2016, 2019},
    HolidayRule{U"山の日", Rule::Fixed, 8, 10, 2020, 2020},
    HolidayRule{U"山の日", Rule::Fixed, 8, 8, 2021, 2021},
    HolidayRule{U"山の日", Rule::Fixed, 8, 11, 2022, kInForce},
    HolidayRule{U"敬老の日", Rule::Fixed, 9, 15, 1966, 2002},
    HolidayRule{U"敬老の日", Rule::NthMonday, 9, 3, 2003, kInForce},
    HolidayRule{U"秋分の日", Rule::AutumnEquinox, 9, 0, 1948, kInForce},
    HolidayRule{U"体育の日", Rule::Fixed, 10, 10, 1966, 1999},
    HolidayRule{U"体育の日", Rule::NthMonday, 10, 2, 2000, 2019},
    HolidayRule{U"スポーツの日", Rule::Fixed, 7, 24, 2020, 2020},
    HolidayRule{U"スポーツの日", Rule::Fixed, 7, 23, 2021, 2021},
    HolidayRule{U"スポーツの日", Rule::NthMonday, 10, 2, 2022, kInForce},
    HolidayRule{U"文化の日", Rule::Fixed, 11, 3, 1948, kInForce},
    HolidayRule{U"勤労感謝の日", Rule::Fixed, 11, 23, 1948, kInForce},
    HolidayRule{U"天皇誕生日", Rule::Fixed, 12, 23, 1989, 2018},
    // Days off by laws of their own. Only the 2019 law has its days counted as
    // holidays for the two derived rules; the earlier ones neighbour no other
    // holiday, so counting them all alike changes nothing.
    HolidayRule{U"昭和天皇の大喪の礼", Rule::Once, 2, 24, 1989, 1989},
    HolidayRule{U"即位礼正殿の儀", Rule::Once, 11, 12, 1990, 1990},
    HolidayRule{U"皇太子徳仁親王の結婚の儀", Rule::Once, 6, 9, 1993, 1993},
    HolidayRule{U"天皇の即位の日", Rule::Once, 5, 1, 2019, 2019},
    HolidayRule{U"即位礼正殿の儀", Rule::Once, 10, 22, 2019, 2019},
};

// The substitute holiday: from 12 April 1973 the day after a Sunday holiday;
// from 2007 the first day after it that is no holiday.
constexpr chr::year_month_day kSubstituteFrom{chr::year{1973}, chr::April, chr::day{12}};
constexpr int kNextFreeDayFrom = 2007;
// The citizens' holiday came into force at the end of 1985; 1986 and 1987 had
// no day it would have made a holiday.
constexpr int kCitizensFrom = 1988;

chr::year_month_day dateOf(const HolidayRule& r, int year) {
  const chr::year y{year};
  const chr::month m{static_cast<unsigned>(r.month)};
  switch (r.rule) {
    case Rule::Fixed:
    case Rule::Once:
      return {y, m, chr::day{static_cast<unsigned>(r.n)}};
    case Rule::NthMonday:
      return chr::year_month_day{chr::year_month_weekday{y, m, chr::Monday[static_cast<unsigned>(r.n)]}};
    case Rule::SpringEquinox:
      return {y, m, chr::day{static_cast<unsigned>(equinoxDays(static_cast<std::int16_t>(year)).spring)}};
    case Rule::AutumnEquinox:
      return {y, m, chr::day{static_cast<unsigned>(equinoxDays(static_cast<std::int16_t>(year)).autumn)}};
  }
  return {};
}

bool isSunday(chr::sys_days d) { return chr::weekday{d} == chr::Sunday; }

}  // namespace

std::vector<LawHoliday> lawHolidaysOf(int year) {
  if (year < kFirstDiaryYear || year > kLastDiaryYear) return {};

  // One slot a day of the year; a day without a rule is no named holiday. No two
  // rows of the table fall on one day; were they to, the first would name it.
  const chr::sys_days jan1{chr::year{year} / chr::January / 1};
  const int length = chr::year{year}.is_leap() ? 366 : 365;
  std::array<const HolidayRule*, 366> named{};
  std::array<HolidayKind, 366> kind{};
  std::array<bool, 366> isHoliday{};

  for (const HolidayRule& r : kRules) {
    if (year < r.firstYear || year > r.lastYear) continue;
    const int i = (chr::sys_days{dateOf(r, year)} - jan1).count();
    if (named[i] == nullptr) named[i] = &r;
    isHoliday[i] = true;
  }
  const auto isNamed = [&](int i) { return i >= 0 && i < length && named[i] != nullptr; };

  const chr::sys_days substituteFrom{kSubstituteFrom};
  for (int i = 0; i < length; ++i) {
    const chr::sys_days d = jan1 + chr::days{i};
    if (!isNamed(i) || !isSunday(d) || d < substituteFrom) continue;
    int next = i + 1;
    if (year >= kNextFreeDayFrom) {
      while (isNamed(next)) ++next;
    } else if (isNamed(next)) {
      continue;  // the next day is a holiday already
    }
    if (next < length) {
      isHoliday[next] = true;
      kind[next] = HolidayKind::Substitute;
    }
  }

  if (year >= kCitizensFrom) {
    for (int i = 1; i + 1 < length; ++i) {
      if (isHoliday[i] || isSunday(jan1 + chr::days{i})) continue;
      if (isNamed(i - 1) && isNamed(i + 1)) {
        isHoliday[i] = true;
        kind[i] = HolidayKind::Citizens;
      }
    }
  }

  std::vector<LawHoliday> out;
  for (int i = 0; i < length; ++i) {
    if (!isHoliday[i]) continue;
    const chr::year_month_day ymd{jan1 + chr::days{i}};
    LawHoliday h{static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day())), named[i] ? HolidayKind::Named : kind[i],
                 std::u32string(named[i] ? named[i]->name : U"")};
    out.push_back(std::move(h));
  }
  return out;
}

}  // namespace nuvelo
