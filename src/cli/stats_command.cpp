/*
 * Prints the totals, streaks, goal and per-year and per-month figures of a folder. runStats
 * fetches the rate, has folderProgress compute everything for a given today, and passes the
 * figures to statsJson or statsText, which only lay them out. Years that could not be read are
 * named on the error stream after the result and turn the exit code into kExitFound. statsCommand
 * checks the option values before any of this starts.
 */
#include "cli/stats_command.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "cli/cli11_adapter.h"
#include "cli/help_texts.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "progress/folder_progress.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

namespace {

using Json = nlohmann::ordered_json;

// An absent date becomes an explicit null, so the key is present in either case and a reader need
// not test for it.
Json dateOrNull(const std::optional<Date>& d) { return d ? Json(d->iso()) : Json(nullptr); }

template <class T>
Json valueOrNull(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// The head comes by value with its own key already in it, and the figures are appended. As the
// type keeps insertion order, the year or month leads: {"year": 2024, "minutes": ...}.
Json spanJson(Json head, const SpanFigures& f) {
  head["minutes"] = f.minutes;
  head["repetitions"] = f.repetitions;
  head["days_chanted"] = f.daysChanted;
  return head;
}

std::string monthText(int year, int month) {
  char buf[16];
  // Zero padding gives 2024 and 3 as 2024-03, so the months also sort correctly as text. snprintf
  // is bounded by the buffer and cannot write past it.
  std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
  return buf;
}

std::string oneDecimal(double v) {
  char buf[32];
  // One digit after the point, kept even when it is zero: 12.34 gives 12.3 and 12 gives 12.0.
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string spanLine(const SpanFigures& f) {
  return std::to_string(f.minutes) + " 分 / min, " + std::to_string(f.repetitions) + " 遍, " +
         std::to_string(f.daysChanted) + " 日 / days";
}

// No average is different from an average of zero, so a span without a chanted day gets a dash and
// the reason.
std::string averageLine(const std::optional<double>& a) {
  return a ? oneDecimal(*a) + " 分 / min (唱題した日 / a chanted day)" : "— (唱題した日がありません / no chanted day)";
}

}  // namespace

// Holds less than the text form: today, this year, the last 30 days and the averages are left out.
// The key names and their nulls are what scripts depend on, so a change here reaches them.
std::string statsJson(const ProgressFigures& f) {
  Json j;
  j["total_minutes"] = f.total.minutes;
  j["total_repetitions"] = f.total.repetitions;
  j["days_chanted"] = f.total.daysChanted;
  j["current_streak"] = f.current.days;
  // nlohmann reads a braced list of pairs that each start with a string as an object, so this is
  // an object with three keys and not an array.
  j["longest_streak"] = {
      {"days", f.longest.days}, {"from", dateOrNull(f.longest.first)}, {"to", dateOrNull(f.longest.last)}};
  j["years"] = Json::array();
  for (const YearFigures& y : f.years) j["years"].push_back(spanJson({{"year", y.year}}, y.figures));
  j["months"] = Json::array();
  for (const MonthFigures& m : f.months)
    j["months"].push_back(spanJson({{"month", monthText(m.year, m.month)}}, m.figures));
  if (f.goal) {
    const GoalFigures& g = *f.goal;
    j["goal"] = {{"target", g.goal.target},
                 {"from", g.goal.from.iso()},
                 {"until", dateOrNull(g.goal.until)},
                 {"reached", g.reached},
                 {"remaining", g.remaining},
                 {"per_day_needed", valueOrNull(g.perDayNeeded)},
                 {"minutes_per_day_needed", valueOrNull(g.minutesPerDayNeeded)},
                 {"projected", dateOrNull(g.projected)},
                 {"unreachable", g.unreachable}};
  } else {
    // The key stays when no goal is set, with null as its value.
    j["goal"] = nullptr;
  }
  return j.dump(2) + "\n";
}

std::string statsText(const ProgressFigures& f) {
  std::ostringstream o;
  o << "今日 / today: " << f.today.iso() << '\n'
    << "合計 / total: " << spanLine(f.total) << '\n'
    << "今年 / this year: " << spanLine(f.thisYear) << '\n'
    << "直近30日 / last 30 days: " << spanLine(f.last30Days) << '\n'
    << "今の連続 / current streak: " << f.current.days << " 日 / days\n"
    << "最長の連続 / longest streak: " << f.longest.days << " 日 / days";
  // Both dates are read after testing the first alone, so a streak must have both set or neither.
  if (f.longest.first) o << " (" << f.longest.first->iso() << " – " << f.longest.last->iso() << ')';
  o << '\n'
    << "今年の平均 / average this year: " << averageLine(f.averageThisYear) << '\n'
    << "直近30日の平均 / average of the last 30 days: " << averageLine(f.averageLast30Days) << '\n';
  if (!f.goal) {
    o << "目標 / goal: 目標未設定 / no goal\n";
  } else {
    const GoalFigures& g = *f.goal;
    o << "目標 / goal: " << g.goal.target << " 遍, " << g.goal.from.iso() << " – "
      << (g.goal.until ? g.goal.until->iso() : std::string("終了日なし / no end day")) << '\n'
      << "  達成 / reached: " << g.reached << " 遍, 残り / remaining: " << g.remaining << " 遍\n";
    // The minutes are an addition to the repetitions needed a day and are not looked at without
    // them.
    if (g.perDayNeeded) {
      o << "  1日あたり / needed a day: " << *g.perDayNeeded << " 遍";
      if (g.minutesPerDayNeeded) o << " (" << *g.minutesPerDayNeeded << " 分 / min)";
      o << '\n';
    }
    // The order of these tests matters. A goal with nothing remaining is reported as reached even
    // if its end day is past; testing the end day first would call it missed. After that, an end
    // day without a daily need means the day has gone by, and only then does the projection count.
    if (g.remaining == 0)
      o << "  目標を達成しました / the goal is reached\n";
    else if (g.goal.until && !g.perDayNeeded)
      o << "  終了日を過ぎました / the end day has passed\n";
    else if (g.projected)
      o << "  達成見込み / projected: " << g.projected->iso() << '\n';
    else
      o << "  達成見込み / projected: 直近30日のペースでは達成しません / not at the pace of the last 30 days\n";
    // This stands apart from the chain above, so a projected day can be followed by the warning
    // that it comes too late. The stronger reason, more than a day can hold, is tested first, and
    // the pace is named otherwise.
    if (g.unreachable && g.needsMoreThanADay())
      o << "  " << toUtf8(kGoalBeyondADay) << " / cannot be met by the end day even at 24 hours a day\n";
    else if (g.unreachable)
      o << "  " << toUtf8(kGoalBehindThePace) << " / cannot be met by the end day at the pace of the last 30 days\n";
  }
  o << "年 / years:\n";
  for (const YearFigures& y : f.years) o << "  " << y.year << ": " << spanLine(y.figures) << '\n';
  o << "月 / months:\n";
  for (const MonthFigures& m : f.months) o << "  " << monthText(m.year, m.month) << ": " << spanLine(m.figures) << '\n';
  return o.str();
}

int runStats(const StatsOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path& folder = options.folder;
  if (reportMissingFolder(folder, err)) return kExitFound;
  const std::optional<double> rate = rateOfFolder(folder, err);
  if (!rate) return kExitFound;
  // A given --today replaces the clock, which makes the streaks, the last 30 days and the goal
  // repeatable for the same files.
  const FolderProgress progress = folderProgress(folder, *rate, options.today.value_or(localToday()), options.year);
  const int written = writeResult(
      out, options.format == StatsFormat::Json ? statsJson(progress.figures) : statsText(progress.figures), err);
  if (written != kExitOk) return written;
  // The figures count such a year as empty; saying so afterwards keeps the rest usable.
  for (const auto& [year, why] : progress.unreadableYears)
    err << kProgram << ": " << year << "年の記録を読めないため、数えていません / cannot read, not counted: " << why
        << '\n';
  // Figures that leave out a year are still printed, but a script can tell them from complete ones
  // by the code.
  return progress.unreadableYears.empty() ? kExitOk : kExitFound;
}

namespace {

int statsCommand(CommandLine& line, const Streams& streams) {
  StatsOptions options;
  line.oneOfTwo("--format", {"text", StatsFormat::Text}, {"json", StatsFormat::Json}, options.format);
  line.valued("--year", [&](const std::string& v) {
    // The shape is checked before std::stoi, which would accept "12ab" as 12 and "+202" as 202.
    // Four digits such as 0987 pass and give 987, while 0000 is refused.
    const bool shape = v.size() == 4 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!shape || v == "0000") throw UsageError{"--year には YYYY が要ります / --year needs YYYY, not \"" + v + "\""};
    options.year = std::stoi(v);
  });
  line.valued("--today", [&](const std::string& v) {
    // parseIso leaves the option empty on a malformed date, and empty also stands for "not given"
    // in runStats. Without the check a typing error would quietly become the present day.
    options.today = Date::parseIso(v);
    if (!options.today)
      throw UsageError{"--today には YYYY-MM-DD が要ります / --today needs YYYY-MM-DD, not \"" + v + "\""};
  });
  // parse() runs after the options are registered, since their handlers fill in StatsOptions. No
  // positional is required here, so the folder is the first.
  options.folder = folderArgument(line.parse(), 0);
  return runStats(options, streams.out, streams.err);
}

}  // namespace

Subcommand statsSubcommand() { return {"stats", kStatsHelp, statsCommand}; }

}  // namespace nuvelo::ledger_tool
