#pragma once
// Every day's minutes over a run of years, read from the year ledger files the
// way the month page reads them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_math.h"
#include "calendar/civil_date.h"

namespace nuvelo {

// A note field's 32 bytes as stored in its record.
using NoteBytes = std::array<char, 32>;
NoteBytes blankNoteBytes();
// The note's 16 characters as the month page cuts them, without the blanks after them.
std::u32string noteText(const NoteBytes& bytes);

class LedgerHistory {
 public:
  // Years first..last, every day 0 minutes.
  LedgerHistory(int firstYear, int lastYear);

  int firstYear() const { return firstYear_; }
  int lastYear() const { return lastYear_; }
  Date firstDay() const { return firstDay_; }
  Date lastDay() const { return firstDay_.plusDays(static_cast<long long>(minutes_.size()) - 1); }
  bool covers(Date d) const { return d >= firstDay() && d <= lastDay(); }

  // 0 outside the years held.
  std::int64_t minutes(Date d) const { return covers(d) ? minutes_[index(d)] : 0; }
  void setMinutes(Date d, std::int64_t minutes);
  // The day's note bytes; blank outside the years held.
  NoteBytes noteBytes(Date d) const { return covers(d) ? notes_[index(d)] : blankNoteBytes(); }
  std::u32string note(Date d) const { return noteText(noteBytes(d)); }

  // The twelve months of `year` from the bytes of its file, each as the month page reads it
  // (the rule of loadMonth), in place of what the history held for that year.
  void readYear(int year, std::string_view file);

  // The years whose file is there but could not be read, each with why (the
  // path and the reason). Such a year holds what was last read of it, nothing
  // at first; reading it again takes it off.
  const std::map<int, std::string>& unreadableYears() const { return unreadable_; }
  void setUnreadable(int year, std::string why);

 private:
  std::size_t index(Date d) const { return static_cast<std::size_t>(daysBetween(firstDay_, d)); }

  int firstYear_;
  int lastYear_;
  Date firstDay_;
  std::vector<std::int64_t> minutes_;  // one a day from 1 January of the first year
  // The note bytes of each day, kept undecoded: only the notes shown are decoded.
  std::vector<NoteBytes> notes_;
  std::map<int, std::string> unreadable_;
};

// The year files of appFolder's ledger folder for the years first..last. A
// missing file is an empty year; one that is there but cannot be read (a
// folder, a FIFO, no permission) spoils only its own year, which is empty and
// among the unreadable years. Nothing is created or written.
LedgerHistory loadLedgerHistory(const std::filesystem::path& appFolder, int firstYear = kFirstDiaryYear,
                                int lastYear = kLastDiaryYear);

// Reads `year`'s file again into `history`, which must hold that year, and
// nothing else: after a save has rewritten one year. A missing file leaves the
// year empty; one that cannot be read leaves the year as it was, marked unreadable.
void reloadLedgerYear(LedgerHistory& history, const std::filesystem::path& appFolder, int year);

}  // namespace nuvelo
