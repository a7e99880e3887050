#pragma once
// The progress figures: totals by day, month and year, streaks, averages and a
// campaign goal, from a ledger history at a given day. Days after that day are
// left out. Every 遍 figure is repetitions() of the span's whole minutes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/civil_date.h"
#include "progress/goal.h"
#include "progress/ledger_history.h"

namespace nuvelo {

struct SpanFigures {
  std::int64_t minutes = 0;
  std::int64_t repetitions = 0;
  int daysChanted = 0;  // days with minutes > 0
  bool operator==(const SpanFigures&) const = default;
};

struct DayFigures {
  Date date;
  std::int64_t minutes = 0;
  std::int64_t repetitions = 0;
  // The note as stored; kept undecoded, since a list may hold every day of 128 years.
  NoteBytes noteBytes = blankNoteBytes();
  std::u32string note() const { return noteText(noteBytes); }
  // The same day, figures and note, however its blanks were stored.
  bool operator==(const DayFigures& o) const {
    return date == o.date && minutes == o.minutes && repetitions == o.repetitions && note() == o.note();
  }
};

struct MonthFigures {
  int year = 0;
  int month = 0;
  SpanFigures figures;
  bool operator==(const MonthFigures&) const = default;
};

struct YearFigures {
  int year = 0;
  SpanFigures figures;
  bool operator==(const YearFigures&) const = default;
};

// Consecutive days with minutes > 0; no days when there is none.
struct Streak {
  int days = 0;
  std::optional<Date> first;
  std::optional<Date> last;
  bool operator==(const Streak&) const = default;
};

// What the goal view says of a goal that cannot be met by its end day.
inline constexpr char32_t kGoalBehindThePace[] = U"このペースでは終了日に間に合いません";
inline constexpr char32_t kGoalBeyondADay[] = U"1日24時間でも終了日に間に合いません";
inline constexpr std::int64_t kMinutesInADay = 24 * 60;

// The goal counts the days from its start day to its end day or today,
// whichever comes first; what is still needed is spread over the days from
// today or the start day, whichever is later, to the end day, both included.
struct GoalFigures {
  Goal goal;
  std::int64_t reached = 0;    // 遍 of the goal's days up to today
  std::int64_t remaining = 0;  // never below 0
  // ceil(remaining / the days still to come); none without an end day, once
  // it has passed, or when the goal is reached.
  std::optional<std::int64_t> perDayNeeded;
  // The whole minutes a day that give perDayNeeded at the rate; none without
  // it, or at a rate that gives no 遍.
  std::optional<std::int64_t> minutesPerDayNeeded;
  // The day the goal is reached at the pace of the last 30 days, the first
  // day still to come being the first to count; none at a pace of zero (or
  // below), when reached, once the end day has passed, or beyond the year 9999.
  std::optional<Date> projected;
  // The end day is still to come but the goal cannot be met by it: more than
  // 24 hours a day would be needed, or the pace of the last 30 days reaches
  // it only after the end day, or never.
  bool unreachable = false;
  // The minutes needed a day are more than a day holds (or no minutes give 遍).
  bool needsMoreThanADay() const { return !minutesPerDayNeeded || *minutesPerDayNeeded > kMinutesInADay; }
  bool operator==(const GoalFigures&) const = default;
};

struct ProgressFigures {
  Date today;
  SpanFigures total;
  SpanFigures thisYear;    // 1 January of today's year up to today
  SpanFigures last30Days;  // today and the 29 days before
  Streak current;          // ending today, or yesterday while today has nothing yet
  Streak longest;          // the earliest of equally long ones
  // Minutes per chanted day; none without a chanted day.
  std::optional<double> averageThisYear;
  std::optional<double> averageLast30Days;
  double pacePerDay = 0;  // 遍 of the last 30 days / 30

  // The lists: one year when asked for, otherwise from the first month with
  // minutes recorded to today; periods starting after today are left out.
  std::vector<YearFigures> years;
  std::vector<MonthFigures> months;
  std::vector<DayFigures> days;

  std::optional<GoalFigures> goal;
};

// The figures of the days from..to, both included; nothing when to is before from.
SpanFigures spanFigures(const LedgerHistory& history, double rate, Date from, Date to);

// The one entry point of the window and the command line. `rate` is the
// value of RIZUMU; `year` (1-9999) limits only the lists.
ProgressFigures computeProgress(const LedgerHistory& history, double rate, Date today, const std::optional<Goal>& goal,
                                std::optional<int> year);

}  // namespace nuvelo
