#pragma once
// Finding days by their notes: every recorded day of the diary's years whose
// note holds a text, folded (fold.h) on both sides. The ledger is read once
// into a NoteSearch; each query after that runs in memory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_math.h"
#include "calendar/civil_date.h"
#include "progress/ledger_history.h"

namespace nuvelo {

// One day found, as the results show it.
struct FoundDay {
  Date date;
  int weekday = 0;  // 1 = Sunday ... 7 = Saturday
  std::int64_t minutes = 0;
  std::int64_t repetitions = 0;  // at the rate of the query
  std::u32string note;           // the note's 16 characters without the blanks after them
  bool operator==(const FoundDay&) const = default;
};

// "日" .. "土" for weekday 1..7.
std::u32string_view weekdayName(int weekday);
// "2024/03/09(土)".
std::u32string dateWithWeekday(const FoundDay& day);

class NoteSearch {
 public:
  explicit NoteSearch(LedgerHistory history);

  // Every day of appFolder's year files (loadLedgerHistory: a missing file is
  // an empty year; one that cannot be read is an empty year, named in
  // history().unreadableYears()).
  static NoteSearch load(const std::filesystem::path& appFolder, int firstYear = kFirstDiaryYear,
                         int lastYear = kLastDiaryYear);

  // The days whose note holds `text`, newest first, repetitions at `rate` per
  // hour. Blanks around the text do not count; a blank text finds nothing.
  std::vector<FoundDay> find(std::u32string_view text, double rate) const;

  // A save has rewritten `year`'s file: it alone is read again. When it
  // cannot be read the search is as it was, and the year is marked unreadable.
  void reloadYear(const std::filesystem::path& appFolder, int year);

  const LedgerHistory& history() const { return history_; }
  // Days that have a note at all.
  std::size_t notedDays() const { return noted_.size(); }

 private:
  struct Noted {
    Date date;
    std::u32string note;
    std::u32string folded;
  };
  // The noted days of years first..last, newest first.
  std::vector<Noted> notedDaysOf(int first, int last) const;

  LedgerHistory history_;
  std::vector<Noted> noted_;  // newest first
};

}  // namespace nuvelo
