#pragma once
// Folding a sync tool's conflicting copy of a year file into the year file:
// days recorded on one side only are taken, days recorded differently on both
// are listed and left as they are unless one side is preferred. Only the
// records that change are written; every other byte of the year keeps its value.

#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger_file.h"

namespace nuvelo {

enum class Prefer { Neither, Ours, Theirs };

struct MergedDay {
  int month = 0, day = 0;
  DayRecord ours, theirs;  // as each side reads (blank where it holds none)
};

struct YearMerge {
  std::string bytes;                 // the year file after the merge
  std::vector<MergedDay> taken;      // recorded in the copy only: now in the year
  std::vector<MergedDay> differing;  // recorded on both sides, differently
  // Days of the copy that cannot be taken, each with why (bytes that would
  // change when read and written again, no room in the year, a piece of a
  // record at the end of the year file).
  std::vector<std::pair<MergedDay, std::string>> refused;
};

// `ours` is the year file, `theirs` the copy, both of `year`. A day is
// recorded when its minutes or its note are not blank. With Prefer::Theirs the
// differing days take the copy's record; otherwise they keep the year's.
YearMerge mergeYearFiles(std::string_view ours, std::string_view theirs, int year, Prefer prefer);

}  // namespace nuvelo
