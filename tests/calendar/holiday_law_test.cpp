// The holiday laws against a second account of them, tests/data/jp_holidays_1972_2050.txt,
// written once by tools/gen_holiday_list.py from Debian's python3-holidays, and
// against chosen days whose holiday and name are known from the laws.

#include "calendar/holiday_law.h"
#include "calendar/calendar_math.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nuvelo {
namespace {

namespace chr = std::chrono;

// Picks the byte count from the size of the code point: one below 0x80, two below 0x800, three
// otherwise. Three is the longest form written, so the input must stay at or below U+FFFF, as the
// names in these tables do.
std::string utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // For example 海, U+6D77, splits into 6, 0x35 and 0x37 and comes out as the bytes E6 B5 B7.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The zero padding matters because the result is looked up as a map key: 9 June 1993 must read
// 1993-06-09 to meet its entry among the known differences.
std::string isoDate(int y, int m, int d) {
  // Ten characters and the terminator fit for a four-digit year; snprintf cuts longer output short
  // instead of writing past the end.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// The holiday on month-day in a year's list, as the page build finds it.
std::optional<LawHoliday> holidayOn(const std::vector<LawHoliday>& year, int month, int day) {
  // An entry carries month and day but no year, so the caller must pass the list of the year it
  // means.
  for (const LawHoliday& h : year)
    if (h.month == month && h.day == day) return h;
  return std::nullopt;
}

// Computes the whole year's list on each call, which is fine for chosen days. The walk over all
// days keeps one list per year and uses the overload above.
std::optional<LawHoliday> holidayOn(int year, int month, int day) { return holidayOn(lawHolidaysOf(year), month, day); }

// Date -> the library's name, from the committed list.
const std::map<std::string, std::string>& listed() {
  // The file is read on the first call and the map is shared by later ones. A file that cannot be
  // opened gives an empty map and no error here; the size check at the start of the list test
  // reports it.
  static const std::map<std::string, std::string> days = [] {
    std::map<std::string, std::string> out;
    // NUVELO_TEST_DATA has to expand to a string literal, since it is joined to the file name by
    // placing the two side by side.
    std::ifstream in(NUVELO_TEST_DATA "/jp_holidays_1972_2050.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const auto tab = line.find('\t');
      // A line without a tab has no name to split off and is dropped, so a damaged file shows up
      // as a map that is too small.
      if (tab == std::string::npos) continue;
      // The date is the text before the tab and the name is all that follows it. If a date came
      // twice, emplace would keep the first name.
      out.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return out;
  }();
  return days;
}

// Tells which of the two accounts has the day as a holiday when the other does not.
enum class Side { OnlyInList, OnlyInLaw };

// One accepted disagreement. The date must be spelled as isoDate writes it, or the walk will not
// find it; the reason is printed when the entry no longer holds.
struct KnownDifference {
  std::string date;
  Side side;
  const char* reason;
};

// Every day on which the library and the laws disagree. The library in Debian
// is version 0.10.1 of 2020: it lacks the one-off days of 1989-1993 and the
// moves of 2021, which a law of late 2020 made, and its substitute holidays are
// a hand-kept list with gaps.
const KnownDifference kKnownDifferences[] = {
    {"1974-05-06", Side::OnlyInLaw, "substitute for こどもの日 on Sunday 5 May 1974; missing from the library's list"},
    {"1989-02-24", Side::OnlyInLaw,
     "昭和天皇の大喪の礼, a day off by its own law; the library has no one-off days before 2019"},
    {"1990-11-12", Side::OnlyInLaw, "即位礼正殿の儀 of 1990, by its own law; missing from the library"},
    {"1993-06-09", Side::OnlyInLaw, "皇太子徳仁親王の結婚の儀, by its own law; missing from the library"},
    {"2021-07-19", Side::OnlyInList,
     "海の日 moved to 22 July 2021 by the law of 2020; the library keeps the third Monday"},
    {"2021-07-22", Side::OnlyInLaw, "海の日 of 2021, moved for the Olympics"},
    {"2021-07-23", Side::OnlyInLaw, "スポーツの日 of 2021, moved for the Olympics"},
    {"2021-08-08", Side::OnlyInLaw, "山の日 of 2021, moved for the Olympics"},
    {"2021-08-09", Side::OnlyInLaw, "substitute for 山の日 on Sunday 8 August 2021"},
    {"2021-08-11", Side::OnlyInList, "山の日 moved to 8 August 2021; the library keeps 11 August"},
    {"2021-10-11", Side::OnlyInList,
     "スポーツの日 moved to 23 July 2021; the library keeps the second Monday of October"},
    // 天皇誕生日 on 23 February falls on a Sunday; the library's list knows only 2020.
    {"2025-02-24", Side::OnlyInLaw, "substitute for 天皇誕生日 on Sunday 23 February 2025"},
    {"2031-02-24", Side::OnlyInLaw, "substitute for 天皇誕生日 on Sunday 23 February 2031"},
    {"2042-02-24", Side::OnlyInLaw, "substitute for 天皇誕生日 on Sunday 23 February 2042"},
    {"2048-02-24", Side::OnlyInLaw, "substitute for 天皇誕生日 on Sunday 23 February 2048"},
};

// Walks the calendar day by day and asks both accounts about each date. A disagreement must be in
// the table with the right side, and a date in the table must really disagree, so the table can
// neither miss a difference nor keep an outdated one.
TEST(HolidayLawAgainstList, EveryDayOf1972To2050AgreesButTheNamedDifferences) {
  ASSERT_GT(listed().size(), 1200u) << "tests/data/jp_holidays_1972_2050.txt missing or short";
  std::map<std::string, const KnownDifference*> known;
  // The pointers lead into the constant array, which outlives this map.
  for (const auto& k : kKnownDifferences) known.emplace(k.date, &k);

  std::set<std::string> seen;
  int holidays = 0;
  std::vector<LawHoliday> lawYear;
  // Stepping in sys_days leaves month lengths and leap days to chrono. The end is inclusive, so 31
  // December 2050 is compared too.
  for (chr::sys_days d{chr::year{1972} / 1 / 1}; d <= chr::sys_days{chr::year{2050} / 12 / 31}; d += chr::days{1}) {
    const chr::year_month_day ymd{d};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // The walk begins on 1 January, so the list is filled before its first use and then replaced
    // once a year.
    if (m == 1 && dd == 1) lawYear = lawHolidaysOf(y);
    const std::string date = isoDate(y, m, dd);
    const bool inLaw = holidayOn(lawYear, m, dd).has_value();
    const bool inList = listed().contains(date);
    holidays += inLaw;
    if (inLaw == inList) {
      // Catches an entry that has become outdated, for instance after the list was regenerated
      // from a newer library.
      if (known.contains(date)) ADD_FAILURE() << date << " agrees, but is listed as: " << known.at(date)->reason;
      continue;
    }
    const auto it = known.find(date);
    if (it == known.end()) {
      ADD_FAILURE() << date
                    << (inList ? " is a holiday in the list (" + listed().at(date) + ") but not by the laws"
                               : " is a holiday by the laws but not in the list");
      continue;
    }
    // The direction counts as well: 2021-08-11 must be in the list only, 2021-07-22 in the laws
    // only.
    EXPECT_EQ(it->second->side, inList ? Side::OnlyInList : Side::OnlyInLaw) << date << ": " << it->second->reason;
    seen.insert(date);
  }
  // An entry is seen only when its day was visited and differed. One whose day agrees is therefore
  // missing here too, besides its own failure above.
  EXPECT_EQ(seen.size(), known.size()) << "a known difference lies outside 1972-2050";
  // Both sides empty would agree as well.
  EXPECT_GT(holidays, 1200);
}

struct Day {
  int y, m, d;
};

struct NamedCase {
  Day day;
  std::u32string name;
};

// The names the laws gave, around each change of the law.
const NamedCase kNamedDays[] = {
    {{1972, 1, 1}, U"元日"},
    {{1999, 1, 15}, U"成人の日"},
    {{2000, 1, 10}, U"成人の日"},
    {{2027, 1, 11}, U"成人の日"},
    {{1972, 2, 11}, U"建国記念の日"},
    {{2020, 2, 23}, U"天皇誕生日"},
    {{1975, 4, 29}, U"天皇誕生日"},
    {{1988, 4, 29}, U"天皇誕生日"},
    {{1989, 4, 29}, U"みどりの日"},
    {{2006, 4, 29}, U"みどりの日"},
    {{2007, 4, 29}, U"昭和の日"},
    {{2007, 5, 4}, U"みどりの日"},
    {{1998, 5, 3}, U"憲法記念日"},
    {{1998, 5, 5}, U"こどもの日"},
    {{1996, 7, 20}, U"海の日"},
    {{2003, 7, 21}, U"海の日"},
    {{2016, 8, 11}, U"山の日"},
    {{2002, 9, 15}, U"敬老の日"},
    {{2003, 9, 15}, U"敬老の日"},
    {{1999, 10, 10}, U"体育の日"},
    {{2015, 10, 12}, U"体育の日"},
    {{2022, 10, 10}, U"スポーツの日"},
    {{2027, 10, 11}, U"スポーツの日"},
    {{1989, 12, 23}, U"天皇誕生日"},
    {{2018, 12, 23}, U"天皇誕生日"},
    {{1999, 3, 21}, U"春分の日"},
    {{2012, 9, 22}, U"秋分の日"},
    {{1979, 9, 24}, U"秋分の日"},
    {{1975, 11, 3}, U"文化の日"},
    {{1975, 11, 23}, U"勤労感謝の日"},
    {{1989, 2, 24}, U"昭和天皇の大喪の礼"},
    {{1990, 11, 12}, U"即位礼正殿の儀"},
    {{1993, 6, 9}, U"皇太子徳仁親王の結婚の儀"},
    {{2019, 5, 1}, U"天皇の即位の日"},
    {{2019, 10, 22}, U"即位礼正殿の儀"},
    // The Olympic years.
    {{2020, 7, 23}, U"海の日"},
    {{2020, 7, 24}, U"スポーツの日"},
    {{2020, 8, 10}, U"山の日"},
    {{2021, 7, 22}, U"海の日"},
    {{2021, 7, 23}, U"スポーツの日"},
    {{2021, 8, 8}, U"山の日"},
    // Beyond the list: the same table runs on.
    {{2051, 1, 9}, U"成人の日"},
    {{2060, 7, 19}, U"海の日"},
    {{2075, 9, 16}, U"敬老の日"},
    {{2092, 3, 19}, U"春分の日"},
};

TEST(HolidayLaw, NamesOfChosenDays) {
  for (const auto& c : kNamedDays) {
    const std::string date = isoDate(c.day.y, c.day.m, c.day.d);
    SCOPED_TRACE(date);
    const auto h = holidayOn(c.day.y, c.day.m, c.day.d);
    // Guards the dereferences below. A missing holiday ends the whole test, so the cases after it
    // are not run.
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->kind, HolidayKind::Named);
    // Both names go through utf8 so that a failure prints readable text and not a row of char32_t
    // values.
    EXPECT_EQ(utf8(h->name), utf8(c.name));
  }
}

using K = HolidayKind;
// An empty optional stands for a day that is no holiday at all.
constexpr std::optional<HolidayKind> kNone;

struct KindCase {
  Day day;
  std::optional<HolidayKind> kind;
  const char* why;
};

// Positive cases stand beside the days where a rule must not apply. In 2032 敬老の日 is Monday 20
// September and the equinox falls on the 22nd, so the 21st is enclosed and becomes a citizens'
// holiday; 4 May 1997 is enclosed too but is a Sunday.
const KindCase kKindDays[] = {
    {{2027, 1, 15}, kNone, "成人の日 has been the second Monday since 2000"},
    {{2027, 12, 23}, kNone, "天皇誕生日 moved to 23 February"},
    {{1975, 12, 23}, kNone, "天皇誕生日 was 29 April until 1988"},
    {{2019, 12, 23}, kNone, "no 天皇誕生日 at all in 2019"},
    {{2019, 2, 23}, kNone, "23 February only from 2020"},
    {{1995, 7, 20}, kNone, "海の日 only from 1996"},
    {{2015, 8, 11}, kNone, "山の日 only from 2016"},
    {{2020, 7, 20}, kNone, "海の日 of 2020 moved to 23 July"},
    {{2020, 10, 12}, kNone, "スポーツの日 of 2020 moved to 24 July"},
    {{2020, 8, 11}, kNone, "山の日 of 2020 moved to 10 August"},
    {{2021, 10, 11}, kNone, "スポーツの日 of 2021 moved to 23 July"},
    {{2021, 8, 9}, K::Substitute, "山の日 on Sunday 8 August 2021"},
    {{1973, 2, 12}, kNone, "Sunday 11 February 1973 came before the substitute law"},
    {{1973, 4, 30}, K::Substitute, "the first substitute: 天皇誕生日 on Sunday 29 April 1973"},
    {{1973, 9, 24}, K::Substitute, "秋分の日 on Sunday 23 September 1973"},
    {{1974, 5, 6}, K::Substitute, "こどもの日 on Sunday 5 May 1974"},
    {{1998, 5, 4}, K::Substitute, "before 2007 simply the day after Sunday 3 May"},
    {{1987, 5, 4}, K::Substitute, "憲法記念日 on Sunday 3 May 1987"},
    {{1988, 5, 4}, K::Citizens, "the first citizens' holiday, between 3 and 5 May"},
    {{1997, 5, 4}, kNone, "a Sunday between two holidays stays a Sunday"},
    {{2006, 5, 4}, K::Citizens, "the last 4 May between two holidays before みどりの日 moved there"},
    {{2008, 5, 6}, K::Substitute, "from 2007 the first day after Sunday 4 May that is no holiday"},
    {{2008, 5, 5}, K::Named, "こどもの日, skipped by the substitute"},
    {{2054, 5, 6}, K::Substitute, "Sunday 3 May 2054 skips two holidays"},
    {{2009, 9, 22}, K::Citizens, "between 敬老の日 and 秋分の日"},
    {{2015, 9, 22}, K::Citizens, "between 敬老の日 and 秋分の日"},
    {{2032, 9, 21}, K::Citizens, "between 敬老の日 and 秋分の日 on the 22nd"},
    {{2025, 2, 24}, K::Substitute, "天皇誕生日 on Sunday 23 February 2025"},
    {{2024, 9, 23}, K::Substitute, "秋分の日 on Sunday 22 September 2024"},
    {{2020, 2, 24}, K::Substitute, "天皇誕生日 on Sunday 23 February 2020"},
    // The ten days off of 2019: a weekend, then holidays to Monday 6 May.
    {{2019, 4, 26}, kNone, "a Friday at work"},
    {{2019, 4, 27}, kNone, "Saturday"},
    {{2019, 4, 28}, kNone, "Sunday"},
    {{2019, 4, 29}, K::Named, "昭和の日"},
    {{2019, 4, 30}, K::Citizens, "between 昭和の日 and 天皇の即位の日"},
    {{2019, 5, 1}, K::Named, "天皇の即位の日"},
    {{2019, 5, 2}, K::Citizens, "between 天皇の即位の日 and 憲法記念日"},
    {{2019, 5, 3}, K::Named, "憲法記念日"},
    {{2019, 5, 4}, K::Named, "みどりの日"},
    {{2019, 5, 5}, K::Named, "こどもの日 on a Sunday"},
    {{2019, 5, 6}, K::Substitute, "for こどもの日"},
    {{2019, 5, 7}, kNone, "back at work"},
};

TEST(HolidayLaw, KindsOfChosenDays) {
  for (const auto& c : kKindDays) {
    SCOPED_TRACE(isoDate(c.day.y, c.day.m, c.day.d) + ": " + c.why);
    const auto h = holidayOn(c.day.y, c.day.m, c.day.d);
    // Once presence agrees, a found holiday also means that the case has a kind, so both can be
    // dereferenced below.
    ASSERT_EQ(h.has_value(), c.kind.has_value());
    if (!h) continue;
    EXPECT_EQ(h->kind, *c.kind);
    // Only a named holiday has a name of its own.
    EXPECT_EQ(h->name.empty(), h->kind != K::Named) << utf8(h->name);
  }
}

// A whole year past the independent list, from the law by hand: 2099 starts on
// a Thursday, so 3 May is a Sunday and 21 September a Monday.
TEST(HolidayLaw, TheWholeOf2099) {
  // Counted from that Thursday, the January Mondays are the 5th and 12th, which puts 成人の日 on the
  // 12th. The substitute for Sunday 3 May passes over the holidays on the 4th and 5th and lands on
  // the 6th.
  const std::vector<LawHoliday> expected{
      {1, 1, K::Named, U"元日"},           {1, 12, K::Named, U"成人の日"},  {2, 11, K::Named, U"建国記念の日"},
      {2, 23, K::Named, U"天皇誕生日"},    {3, 20, K::Named, U"春分の日"},  {4, 29, K::Named, U"昭和の日"},
      {5, 3, K::Named, U"憲法記念日"},     {5, 4, K::Named, U"みどりの日"}, {5, 5, K::Named, U"こどもの日"},
      {5, 6, K::Substitute, U""},          {7, 20, K::Named, U"海の日"},    {8, 11, K::Named, U"山の日"},
      {9, 21, K::Named, U"敬老の日"},      {9, 22, K::Citizens, U""},       {9, 23, K::Named, U"秋分の日"},
      {10, 12, K::Named, U"スポーツの日"}, {11, 3, K::Named, U"文化の日"},  {11, 23, K::Named, U"勤労感謝の日"},
  };
  const auto got = lawHolidaysOf(2099);
  // The loop compares by position and indexes both lists with one counter, so a different length
  // must stop the test first.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].month, expected[i].month);
    EXPECT_EQ(got[i].day, expected[i].day);
    EXPECT_EQ(got[i].kind, expected[i].kind);
    EXPECT_EQ(utf8(got[i].name), utf8(expected[i].name));
  }
}

TEST(HolidayLaw, OnlyTheYearsOfTheDiary) {
  // Covers the years just outside the range, then zero, a negative and a five-digit year. An
  // unsupported year gives an empty list, not an error.
  for (int year : {1971, 2100, 0, -1, 10000}) {
    SCOPED_TRACE(year);
    EXPECT_TRUE(lawHolidaysOf(year).empty());
  }
  for (int year : {1972, 2099}) {
    SCOPED_TRACE(year);
    // Compares the whole entry, kind and name included; an empty optional simply counts as
    // unequal. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(holidayOn(year, 1, 1), (LawHoliday{1, 1, K::Named, U"元日"}));
  }
}

// The page build marks each holiday by its day of the month: every one listed
// is a real date of its year, once, in date order.
TEST(HolidayLaw, EveryListedDayIsARealDateInOrder) {
  for (int year = kFirstDiaryYear; year <= kLastDiaryYear; ++year) {
    SCOPED_TRACE(year);
    // Starts empty for each year, because the order is checked within one list only.
    std::optional<chr::sys_days> previous;
    for (const LawHoliday& h : lawHolidaysOf(year)) {
      const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(h.month)},
                                    chr::day{static_cast<unsigned>(h.day)}};
      // Has to come before the conversion to sys_days, which would quietly turn 31 April into 1
      // May.
      ASSERT_TRUE(ymd.ok()) << h.month << "/" << h.day;
      if (previous) {
        // Strictly less, so a day listed twice fails as well as one out of order.
        EXPECT_LT(*previous, chr::sys_days{ymd}) << h.month << "/" << h.day;
      }
      previous = chr::sys_days{ymd};
    }
  }
}

}  // namespace
}  // namespace nuvelo
