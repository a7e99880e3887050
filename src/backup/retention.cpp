/*
 * Groups automatic generations by day, month and year and lets go those that are the first of no
 * kept period. generationsToDrop works on names alone; pruneGenerations lists a folder and deletes
 * by the indices it gets back, so `names` and `files` must keep the same order.
 */
#include "backup/retention.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace nuvelo {

namespace {

// The first automatic generation of each period (a day, a month, a year), latest period first.
std::vector<std::size_t> firstOfEach(const std::vector<GenerationName>& names,
                                     const std::vector<std::size_t>& automatic,
                                     const std::function<int(const Date&)>& period) {
  // The descending key order lets keepLatest take the latest periods from the front.
  std::map<int, std::size_t, std::greater<>> first;
  for (std::size_t i : automatic) {
    // An earlier generation displaces the one held, so the order of `names` does not matter.
    const auto [it, fresh] = first.try_emplace(period(names[i].time.date), i);
    if (!fresh && madeBefore(names[i], names[it->second])) it->second = i;
  }
  std::vector<std::size_t> out;
  out.reserve(first.size());
  for (const auto& [key, index] : first) out.push_back(index);
  return out;
}

}  // namespace

std::vector<std::size_t> generationsToDrop(const std::vector<GenerationName>& names) {
  std::vector<std::size_t> automatic;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].kind == GenerationKind::Automatic) automatic.push_back(i);

  // One generation may be the first of its day, month and year at once; a single rule is enough to
  // keep it.
  std::set<std::size_t> kept;
  const auto keepLatest = [&kept](const std::vector<std::size_t>& firsts, std::size_t count) {
    for (std::size_t k = 0; k < firsts.size() && k < count; ++k) kept.insert(firsts[k]);
  };
  const auto day = [](const Date& d) { return static_cast<int>(d.days().time_since_epoch().count()); };
  // Consecutive across years: December 2023 gives 24288, January 2024 gives 24289.
  const auto month = [](const Date& d) { return d.year() * 12 + d.month(); };
  const auto year = [](const Date& d) { return d.year(); };
  keepLatest(firstOfEach(names, automatic, day), kDailyKept);
  keepLatest(firstOfEach(names, automatic, month), kMonthlyKept);
  // There cannot be more years than automatic generations, so this count sets no limit.
  keepLatest(firstOfEach(names, automatic, year), automatic.size());

  std::vector<std::size_t> drop;
  for (std::size_t i : automatic)
    if (!kept.count(i)) drop.push_back(i);
  return drop;
}

std::size_t pruneGenerations(const std::filesystem::path& folder) {
  const std::vector<GenerationFile> files = listGenerations(folder);
  std::vector<GenerationName> names;
  names.reserve(files.size());
  for (const GenerationFile& f : files) names.push_back(f.name);
  std::size_t removed = 0;
  for (std::size_t i : generationsToDrop(names)) {
    std::error_code ec;
    if (std::filesystem::remove(files[i].path, ec)) ++removed;
  }
  return removed;
}

}  // namespace nuvelo
