#include "progress/progress.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ledger/day_rules.h"
#include "text/saturating.h"

namespace nuvelo {
namespace {

Date firstOfMonth(int y, int m) {
  const auto d = Date::fromYmd(y, m, 1);
  if (!d) throw std::invalid_argument("progress: year outside 1-9999");
  return *d;
}
Date lastOfMonth(int y, int m) { return firstOfMonth(y, m).plusDays(daysInMonth(y, m) - 1); }

Streak currentStreak(const LedgerHistory& h, Date today) {
  Streak s;
  Date d = h.minutes(today) > 0 ? today : today.plusDays(-1);
  if (h.minutes(d) <= 0) return s;
  s.last = d;
  // Days outside the history hold nothing, so the walk stops at its first day at the latest.
  while (h.minutes(d) > 0) {
    s.first = d;
    ++s.days;
    d = d.plusDays(-1);
  }
  return s;
}

Streak longestStreak(const LedgerHistory& h, Date today) {
  Streak best;
  const Date end = std::min(today, h.lastDay());
  int run = 0;
  for (Date d = h.firstDay(); d <= end; d = d.plusDays(1)) {
    if (h.minutes(d) <= 0) {
      run = 0;
      continue;
    }
    if (++run > best.days) best = {run, d.plusDays(1 - run), d};
  }
  return best;
}

std::optional<double> perChantedDay(const SpanFigures& f) {
  if (f.daysChanted == 0) return std::nullopt;
  return static_cast<double>(f.minutes) / f.daysChanted;
}

// The first day up to `end` with minutes recorded (other than 0).
std::optional<Date> firstRecordedDay(const LedgerHistory& h, Date end) {
  end = std::min(end, h.lastDay());
  for (Date d = h.firstDay(); d <= end; d = d.plusDays(1))
    if (h.minutes(d) != 0) return d;
  return std::nullopt;
}

void addLists(ProgressFigures& out, const LedgerHistory& h, double rate, int fromYear, int fromMonth, int toYear) {
  const Date today = out.today;
  const Date listEnd = std::min(lastOfMonth(toYear, 12), today);
  const Date listStart = firstOfMonth(fromYear, fromMonth);
  if (listEnd >= listStart) out.days.reserve(static_cast<std::size_t>(daysBetween(listStart, listEnd) + 1));
  for (int y = fromYear; y <= toYear; ++y) {
    const int firstMonth = y == fromYear ? fromMonth : 1;
    if (firstOfMonth(y, firstMonth) > today) break;
    out.years.push_back({y, spanFigures(h, rate, firstOfMonth(y, 1), std::min(lastOfMonth(y, 12), today))});
    for (int m = firstMonth; m <= 12; ++m) {
      const Date first = firstOfMonth(y, m);
      if (first > today) break;
      const Date last = std::min(lastOfMonth(y, m), today);
      out.months.push_back({y, m, spanFigures(h, rate, first, last)});
      for (Date d = first; d <= last; d = d.plusDays(1)) {
        const std::int64_t minutes = h.minutes(d);
        out.days.push_back({d, minutes, repetitions(static_cast<double>(minutes), rate), h.noteBytes(d)});
      }
    }
  }
}

// The whole minutes that give `reps` at `rate`: the least m with m * rate / 60 >= reps.
std::optional<std::int64_t> minutesFor(std::int64_t reps, double rate) {
  if (!(rate > 0)) return std::nullopt;
  return saturatingFromDouble(std::ceil(static_cast<double>(reps) * 60.0 / rate));
}

GoalFigures goalFigures(const LedgerHistory& h, double rate, Date today, const Goal& goal,
                        std::int64_t repsLast30Days) {
  GoalFigures g;
  g.goal = goal;
  const Date countedTo = goal.until ? std::min(*goal.until, today) : today;
  g.reached = spanFigures(h, rate, goal.from, countedTo).repetitions;
  g.remaining = std::max<std::int64_t>(0, saturatingSub(goal.target, g.reached));
  if (g.remaining == 0) return g;
  // The days still to come: today has not ended, and a goal that starts later counts from its start day.
  const Date first = std::max(today, goal.from);
  if (goal.until && *goal.until < first) return g;  // over: nothing more is projected
  if (goal.until) {
    g.perDayNeeded = ceilingDiv(g.remaining, daysBetween(first, *goal.until) + 1);
    g.minutesPerDayNeeded = minutesFor(*g.perDayNeeded, rate);
  }
  if (repsLast30Days > 0) {
    // remaining / (reps / 30) days, rounded up, in integers; the first of them is `first`.
    const std::int64_t days = ceilingDiv(saturatingMul(g.remaining, 30), repsLast30Days);
    const auto limit = Date::fromYmd(kLastWritableYear, 12, 31).value();
    if (days - 1 <= daysBetween(first, limit)) g.projected = first.plusDays(days - 1);
  }
  if (goal.until) g.unreachable = g.needsMoreThanADay() || !g.projected || *g.projected > *goal.until;
  return g;
}

}  // namespace

SpanFigures spanFigures(const LedgerHistory& history, double rate, Date from, Date to) {
  SpanFigures f;
  // Only the held days can hold minutes.
  from = std::max(from, history.firstDay());
  to = std::min(to, history.lastDay());
  for (Date d = from; d <= to; d = d.plusDays(1)) {
    const std::int64_t m = history.minutes(d);
    f.minutes = saturatingAdd(f.minutes, m);
    if (m > 0) ++f.daysChanted;
  }
  f.repetitions = repetitions(static_cast<double>(f.minutes), rate);
  return f;
}

ProgressFigures computeProgress(const LedgerHistory& history, double rate, Date today, const std::optional<Goal>& goal,
                                std::optional<int> year) {
  ProgressFigures out;
  out.today = today;
  out.total = spanFigures(history, rate, history.firstDay(), today);
  out.thisYear = spanFigures(history, rate, firstOfMonth(today.year(), 1), today);
  out.last30Days = spanFigures(history, rate, today.plusDays(-29), today);
  out.current = currentStreak(history, today);
  out.longest = longestStreak(history, today);
  out.averageThisYear = perChantedDay(out.thisYear);
  out.averageLast30Days = perChantedDay(out.last30Days);
  out.pacePerDay = static_cast<double>(out.last30Days.repetitions) / 30.0;

  if (year) {
    if (*year < 1 || *year > kLastWritableYear) throw std::invalid_argument("progress: year outside 1-9999");
    addLists(out, history, rate, *year, 1, *year);
  } else if (const auto first = firstRecordedDay(history, today)) {
    addLists(out, history, rate, first->year(), first->month(), std::min(today.year(), history.lastYear()));
  }

  if (goal) out.goal = goalFigures(history, rate, today, *goal, out.last30Days.repetitions);
  return out;
}

}  // namespace nuvelo
