// The progress figures and the goal: random year files and minute counts,
// random settings text (RIZUMU and [GOAL]) and a random today. Every figure is
// computed with no undefined behaviour, and the figures keep their promises:
// reached within the total, remaining never below 0, the need a day covers
// what remains, a projection within the goal's days still to come.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "calendar/calendar_math.h"
#include "cli/stats_command.h"
#include "codepage/sjis.h"
#include "fuzz_check.h"
#include "ledger/day_rules.h"
#include "ledger/ini_file.h"
#include "ledger/ledger_file.h"
#include "progress/goal.h"
#include "progress/progress.h"
#include "text/saturating.h"
#include "text/text.h"

using namespace nuvelo;

namespace {

// A text that mostly holds characters of number syntax, so RIZUMU values
// reach exponents, signs and blanks.
std::string numberish(FuzzedDataProvider& in, std::size_t maxChars) {
  static constexpr char kAlphabet[] = "0123456789+-.eE n";
  std::string out;
  const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, maxChars);
  for (std::size_t i = 0; i < n; ++i) out += kAlphabet[in.ConsumeIntegralInRange<std::size_t>(0, sizeof kAlphabet - 2)];
  return out;
}

std::int64_t someCount(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return kInt64Max;
    case 1:
      return kInt64Min;
    case 2:
      return in.ConsumeIntegral<std::int64_t>();
    default:
      return in.ConsumeIntegralInRange<std::int64_t>(-99, 999);
  }
}

Date someDay(FuzzedDataProvider& in, int nearFirst, int nearLast) {
  const int year = in.ConsumeBool() ? in.ConsumeIntegralInRange(nearFirst - 1, nearLast + 1)
                                    : in.ConsumeIntegralInRange(1, kLastWritableYear);
  const int month = in.ConsumeIntegralInRange(1, 12);
  const int day = in.ConsumeIntegralInRange(1, daysInMonth(year, month));
  return Date::fromYmd(year, month, day).value();
}

std::string slashed(Date d) { return toUtf8(d.slashed()); }

// One month block of a year file with random minutes and notes.
std::string monthBlock(FuzzedDataProvider& in, int year, int month) {
  std::string out;
  for (int d = 1; d <= daysInMonth(year, month); ++d) {
    DayRecord r = DayRecord::blank();
    r.Month = zeroPadded(month, 2);
    if (in.ConsumeBool()) r.Minutes = fromUtf8(in.ConsumeBool() ? numberish(in, 3) : in.ConsumeBytesAsString(3));
    out += encodeRecord(r);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);

  const int first = in.ConsumeIntegralInRange(kFirstDiaryYear, kLastDiaryYear);
  const int last = std::min(kLastDiaryYear, first + in.ConsumeIntegralInRange(0, 2));
  LedgerHistory history(first, last);
  bool negative = false;  // some day holds minutes below 0
  for (int year = first; year <= last; ++year) {
    if (!in.ConsumeBool()) continue;
    std::string file;
    const int blocks = in.ConsumeIntegralInRange(0, 4);
    for (int b = 0; b < blocks; ++b) file += monthBlock(in, year, in.ConsumeIntegralInRange(1, 12));
    if (in.ConsumeBool()) file += in.ConsumeRandomLengthString(80);
    history.readYear(year, file);
  }
  const int edits = in.ConsumeIntegralInRange(0, 4);
  const long long heldDays = daysBetween(history.firstDay(), history.lastDay());
  for (int k = 0; k < edits; ++k)
    history.setMinutes(history.firstDay().plusDays(in.ConsumeIntegralInRange<long long>(0, heldDays)), someCount(in));
  for (Date d = history.firstDay(); d <= history.lastDay(); d = d.plusDays(1))
    negative = negative || history.minutes(d) < 0;

  // The settings text, read the way the diary reads its file.
  std::string ini =
      "[PERN]\r\nRIZUMU=" + (in.ConsumeBool() ? numberish(in, 8) : in.ConsumeRandomLengthString(8)) + "\r\n[GOAL]\r\n";
  const Date around = someDay(in, first, last);
  const auto goalDay = [&] {
    return in.ConsumeBool() ? slashed(around.plusDays(in.ConsumeIntegralInRange(-400, 400)))
                            : in.ConsumeRandomLengthString(12);
  };
  ini += "TARGET=" + (in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange<std::int64_t>(0, 1000000000))
                                       : numberish(in, 12));
  ini += "\r\nFROM=" + goalDay() + "\r\nUNTIL=" + (in.ConsumeBool() ? goalDay() : std::string()) + "\r\n";
  const ini::Document doc(ini);
  const auto kept = [&](const char* section, const char* key) {
    return sjis::decode(doc.value(section, key).value_or(std::string()));
  };
  double rate = valueOf(FixedText<4>(kept("PERN", "RIZUMU")));
  switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0:
      rate = in.ConsumeFloatingPoint<double>();
      break;
    case 1:
      rate = std::numeric_limits<double>::infinity();
      break;
    case 2:
      rate = -std::numeric_limits<double>::infinity();
      break;
    case 3:
      rate = std::numeric_limits<double>::quiet_NaN();
      break;
    default:
      break;
  }
  std::optional<Goal> goal = readGoal(kept("GOAL", "TARGET"), kept("GOAL", "FROM"), kept("GOAL", "UNTIL")).goal;
  if (in.ConsumeIntegralInRange(0, 7) == 0) {
    // A goal the checks would refuse: any target, an end before the start.
    goal = Goal{someCount(in), someDay(in, first, last), std::nullopt};
    if (in.ConsumeBool()) goal->until = someDay(in, first, last);
  }

  const Date today = someDay(in, first, last);
  std::optional<int> year;
  if (in.ConsumeBool()) year = in.ConsumeIntegralInRange(1, kLastWritableYear);

  const ProgressFigures f = computeProgress(history, rate, today, goal, year);

  // Every figure as the window and the command print it.
  (void)ledger_tool::statsText(f);
  (void)ledger_tool::statsJson(f);

  FUZZ_CHECK(f.today == today);
  FUZZ_CHECK(f.total.daysChanted >= f.thisYear.daysChanted && f.total.daysChanted >= f.last30Days.daysChanted);
  FUZZ_CHECK(f.last30Days.daysChanted <= 30);
  FUZZ_CHECK(f.current.days <= f.longest.days);
  for (const DayFigures& d : f.days) FUZZ_CHECK(d.repetitions == repetitions(static_cast<double>(d.minutes), rate));
  // Without a day below zero and at a rate of 0 or more, no part counts more than the whole.
  const bool monotone = !negative && rate >= 0;
  if (monotone) {
    FUZZ_CHECK(f.total.minutes >= f.thisYear.minutes && f.total.repetitions >= f.thisYear.repetitions);
    FUZZ_CHECK(f.total.minutes >= f.last30Days.minutes && f.total.repetitions >= f.last30Days.repetitions);
    FUZZ_CHECK(f.last30Days.repetitions >= 0);
  }

  FUZZ_CHECK(f.goal.has_value() == goal.has_value());
  if (!f.goal) return 0;
  const GoalFigures& g = *f.goal;
  FUZZ_CHECK(g.goal == *goal);
  FUZZ_CHECK(g.remaining >= 0);
  FUZZ_CHECK((g.remaining == 0) == (g.reached >= goal->target));
  if (g.remaining > 0 && g.reached >= 0) FUZZ_CHECK(g.remaining == goal->target - g.reached);
  if (monotone) FUZZ_CHECK(g.reached >= 0 && g.reached <= f.total.repetitions);

  const Date start = std::max(today, goal->from);
  const bool open = g.remaining > 0 && (!goal->until || *goal->until >= start);
  if (!open) FUZZ_CHECK(!g.perDayNeeded && !g.projected && !g.unreachable && !g.minutesPerDayNeeded);
  FUZZ_CHECK(g.perDayNeeded.has_value() == (open && goal->until.has_value()));
  if (g.perDayNeeded) {
    const std::int64_t days = daysBetween(start, *goal->until) + 1;
    FUZZ_CHECK(*g.perDayNeeded >= 1);
    FUZZ_CHECK(saturatingMul(*g.perDayNeeded, days) >= g.remaining);
    FUZZ_CHECK((*g.perDayNeeded - 1) * days < g.remaining);
    FUZZ_CHECK(g.minutesPerDayNeeded.has_value() == (rate > 0));
  }
  if (g.minutesPerDayNeeded) {
    FUZZ_CHECK(*g.minutesPerDayNeeded >= 0);
    // Those minutes give what is needed, one minute fewer does not (when the count is exact).
    const std::int64_t m = *g.minutesPerDayNeeded;
    if (*g.perDayNeeded < 100000000000000 && m < 1000000000 && rate < 1e9 && rate == std::trunc(rate)) {
      FUZZ_CHECK(repetitions(static_cast<double>(m), rate) >= *g.perDayNeeded);
      if (m > 0) FUZZ_CHECK(repetitions(static_cast<double>(m - 1), rate) < *g.perDayNeeded);
    }
  }
  if (g.projected) {
    FUZZ_CHECK(open && f.last30Days.repetitions > 0);
    FUZZ_CHECK(*g.projected >= start);
    FUZZ_CHECK(*g.projected <= Date::fromYmd(kLastWritableYear, 12, 31).value());
  }
  if (g.unreachable) FUZZ_CHECK(g.perDayNeeded);
  if (g.perDayNeeded && !g.unreachable)
    FUZZ_CHECK(g.projected && *g.projected <= *goal->until && !g.needsMoreThanADay());
  return 0;
}
