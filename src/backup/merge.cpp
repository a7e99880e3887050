#include "backup/merge.h"

#include <optional>

#include "calendar/calendar_math.h"
#include "text/text.h"

namespace nuvelo {

namespace {

// Where the diary reads the days of a month: the first records of that month,
// in file order, within the year's bound (loadMonth's rule).
std::vector<std::size_t> dayRecordsAt(std::string_view file, const std::string& monthBytes, std::size_t bound,
                                      std::size_t days) {
  std::vector<std::size_t> at;
  const std::size_t whole = file.size() / kRecordBytes;
  for (std::size_t r = 0; r < whole && r < bound && at.size() < days; ++r)
    if (file.compare(r * kRecordBytes, 2, monthBytes) == 0) at.push_back(r);
  return at;
}

bool recorded(const DayRecord& r) { return !isBlankText(r.Minutes.str()) || !isBlankText(r.Note.str()); }

bool sameDay(const DayRecord& a, const DayRecord& b) {
  return trim(a.Minutes.str()) == trim(b.Minutes.str()) && rtrim(a.Note.str()) == rtrim(b.Note.str());
}

// A record the merged file may take as it stands: it reads back to the same
// bytes, and its minutes are right-aligned digits or blank.
bool wellFormed(std::string_view rec) {
  if (encodeRecord(decodeRecord(rec)) != rec) return false;
  std::size_t i = 2;
  while (i < 5 && rec[i] == ' ') ++i;
  for (; i < 5; ++i)
    if (rec[i] < '0' || rec[i] > '9') return false;
  return true;
}

}  // namespace

YearMerge mergeYearFiles(std::string_view ours, std::string_view theirs, int year, Prefer prefer) {
  YearMerge out;
  out.bytes.assign(ours);
  const auto bound = static_cast<std::size_t>(daysInYear(year));
  std::string appended;  // whole month blocks for the end of the file
  for (int m = 1; m <= 12; ++m) {
    const auto days = static_cast<std::size_t>(daysInMonth(year, m));
    const std::string mm = toUtf8(zeroPadded(m, 2));
    const std::vector<std::size_t> oursAt = dayRecordsAt(ours, mm, bound, days);
    const std::vector<std::size_t> theirsAt = dayRecordsAt(theirs, mm, bound, days);
    // The records of the days that change, by day (index d - 1).
    std::vector<std::optional<std::string>> changed(days);
    bool beyondBlock = false;
    for (std::size_t i = 0; i < theirsAt.size(); ++i) {
      const std::string_view theirRecord = theirs.substr(theirsAt[i] * kRecordBytes, kRecordBytes);
      MergedDay day{m, static_cast<int>(i) + 1, DayRecord::blank(), decodeRecord(theirRecord)};
      day.ours.Month = zeroPadded(m, 2);
      if (i < oursAt.size()) day.ours = decodeRecord(ours.substr(oursAt[i] * kRecordBytes, kRecordBytes));
      if (!recorded(day.theirs) || sameDay(day.ours, day.theirs)) continue;
      const bool oneSided = !recorded(day.ours);
      if (!oneSided) out.differing.push_back(day);
      if (!oneSided && prefer != Prefer::Theirs) continue;
      if (!wellFormed(theirRecord)) {
        out.refused.emplace_back(day, "the copy's record holds bytes the diary would not write back as they are");
        continue;
      }
      if (oneSided) out.taken.push_back(day);
      changed[i] = std::string(theirRecord);
      beyondBlock = beyondBlock || i >= oursAt.size();
    }
    for (std::size_t i = 0; i < oursAt.size(); ++i)
      if (changed[i]) out.bytes.replace(oursAt[i] * kRecordBytes, kRecordBytes, *changed[i]);
    if (!beyondBlock) continue;
    // The rest of the month goes after everything else, as a save appends it.
    const std::size_t records = (ours.size() + appended.size()) / kRecordBytes;
    std::string why;
    if (ours.size() % kRecordBytes != 0)
      why = "the year file ends in a piece of a record, which the new records would follow";
    else if (records + days - oursAt.size() > bound)
      why = "the year file has no room left for the rest of the month";
    if (!why.empty()) {
      for (std::size_t i = oursAt.size(); i < days; ++i)
        if (changed[i]) {
          // Taken days stay listed only among the refused ones.
          for (auto it = out.taken.begin(); it != out.taken.end(); ++it)
            if (it->month == m && it->day == static_cast<int>(i) + 1) {
              out.refused.emplace_back(*it, why);
              out.taken.erase(it);
              break;
            }
        }
      continue;
    }
    DayRecord blank = DayRecord::blank();
    blank.Month = zeroPadded(m, 2);
    for (std::size_t i = oursAt.size(); i < days; ++i) appended += changed[i] ? *changed[i] : encodeRecord(blank);
  }
  out.bytes += appended;
  return out;
}

}  // namespace nuvelo
