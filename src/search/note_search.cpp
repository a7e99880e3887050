#include "search/note_search.h"

#include <algorithm>
#include <array>

#include "ledger/day_rules.h"
#include "search/fold.h"
#include "text/text.h"

namespace nuvelo {

namespace {

constexpr std::array<std::u32string_view, 7> kWeekdayNames = {U"日", U"月", U"火", U"水", U"木", U"金", U"土"};

bool blankBytes(const NoteBytes& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == ' '; });
}

}  // namespace

std::u32string_view weekdayName(int weekday) {
  return weekday >= 1 && weekday <= 7 ? kWeekdayNames[static_cast<std::size_t>(weekday - 1)] : std::u32string_view();
}

std::u32string dateWithWeekday(const FoundDay& day) {
  return day.date.slashed() + U"(" + std::u32string(weekdayName(day.weekday)) + U")";
}

NoteSearch::NoteSearch(LedgerHistory history) : history_(std::move(history)) {
  noted_ = notedDaysOf(history_.firstYear(), history_.lastYear());
}

NoteSearch NoteSearch::load(const std::filesystem::path& appFolder, int firstYear, int lastYear) {
  return NoteSearch(loadLedgerHistory(appFolder, firstYear, lastYear));
}

std::vector<NoteSearch::Noted> NoteSearch::notedDaysOf(int first, int last) const {
  std::vector<Noted> out;
  const Date begin = *Date::fromYmd(first, 1, 1);
  for (Date d = *Date::fromYmd(last, 12, 31); d >= begin; d = d.plusDays(-1)) {
    const NoteBytes bytes = history_.noteBytes(d);
    // Most days of a ledger have no note: those are never decoded.
    if (blankBytes(bytes)) continue;
    std::u32string note = noteText(bytes);
    if (isBlankText(note)) continue;
    std::u32string folded = foldForSearch(note);
    out.push_back({d, std::move(note), std::move(folded)});
  }
  return out;
}

std::vector<FoundDay> NoteSearch::find(std::u32string_view text, double rate) const {
  std::vector<FoundDay> found;
  const std::u32string wanted = foldForSearch(trim(text));
  if (wanted.empty()) return found;
  for (const Noted& n : noted_) {
    if (n.folded.find(wanted) == std::u32string::npos) continue;
    const std::int64_t minutes = history_.minutes(n.date);
    found.push_back({n.date, weekday(n.date.year(), n.date.month(), n.date.day()), minutes,
                     repetitions(static_cast<double>(minutes), rate), n.note});
  }
  return found;
}

void NoteSearch::reloadYear(const std::filesystem::path& appFolder, int year) {
  if (year < history_.firstYear() || year > history_.lastYear()) return;
  reloadLedgerYear(history_, appFolder, year);
  // Newest first: the year's days lie between the newer years and the older ones.
  const auto first =
      std::find_if(noted_.begin(), noted_.end(), [year](const Noted& n) { return n.date.year() <= year; });
  const auto end = std::find_if(first, noted_.end(), [year](const Noted& n) { return n.date.year() < year; });
  const auto at = noted_.erase(first, end);
  std::vector<Noted> again = notedDaysOf(year, year);
  noted_.insert(at, std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
}

}  // namespace nuvelo
