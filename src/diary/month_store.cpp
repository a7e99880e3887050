#include "diary/month_store.h"

#include "calendar/calendar_math.h"
#include "diary/backups.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "report/failure.h"
#include "text/field.h"

namespace nuvelo {

std::filesystem::path ledgerPathFor(const std::filesystem::path& folder, const YearMonth& month) {
  return ledgerFilePath(folder, toUtf8(month.yearText()));
}

std::size_t recordBound(const YearMonth& month) { return static_cast<std::size_t>(daysInYear(month.year())); }

namespace {

constexpr char32_t kLedgerFailure[] = U"DB読込みｴﾗｰ ReadSaveDB";

const YearMonth& shownMonth(const DiaryState& state) {
  if (!state.yearMonth) throw Failure("no month shown");
  return *state.yearMonth;
}

std::filesystem::path existingLedger(const std::filesystem::path& folder, const YearMonth& month) {
  std::filesystem::path path = ledgerPathFor(folder, month);
  FileError why;
  if (!ensureFileExists(path, &why)) throw Failure(why.text());
  return path;
}

}  // namespace

DayRecords loadMonthFromLedger(Diary& diary) {
  const DiaryState& s = diary.state;
  DayRecords records(s.yearMonth ? static_cast<std::size_t>(s.yearMonth->days()) : 0, DayRecord::blank());
  guarded(diary.messages, kLedgerFailure, [&] {
    const YearMonth& month = shownMonth(s);
    const std::filesystem::path path = existingLedger(s.folder, month);
    // The scan never looks past the bound, so neither does the read.
    FileError why;
    const auto prefix = readYearRecords(path, month.year(), &why);
    if (!prefix) throw Failure(why.text());
    loadMonth(*prefix, month.monthText(), recordBound(month), records);
  });
  return records;
}

std::optional<DayRecords> saveMonthToLedger(Diary& diary) {
  DayRecords records;
  backupBeforeSave(diary);
  const bool saved = guarded(diary.messages, kLedgerFailure, [&] {
    const DiaryState& s = diary.state;
    const YearMonth& month = shownMonth(s);
    const std::filesystem::path path = existingLedger(s.folder, month);
    FileError why;
    const auto file = readYearFile(path, &why);  // the save rewrites the whole file
    if (!file) throw Failure(why.text());
    const std::u32string mm = month.monthText();
    // A block for anything but a real month would never be shown again.
    if (!month.isReal())
      throw Failure(pathText(path) + ": " + toUtf8(month.yearText() + U"/" + mm) + " is no month of the calendar");
    const int days = month.days();
    records.assign(static_cast<std::size_t>(days), DayRecord::blank());
    for (int d = 1; d <= days; ++d) {
      const PageDay& day = diary.page.day(d);
      DayRecord& rec = records[static_cast<std::size_t>(d - 1)];
      rec.Month = mm;
      rec.Minutes = rightAligned(day.minutes, 3);
      rec.Note = fullWidthFilled(noteToSave(day, diary.page.labels), 16);
    }
    const std::size_t bound = recordBound(month);
    const SaveResult saved = saveMonth(*file, mm, bound, records);
    if (!replaceFileAtomically(path, saved.bytes, &why)) throw Failure(why.text());
    // A file already holding more records than its year has days leaves no room.
    if (!saved.complete)
      throw Failure(pathText(path) + ": no room for month " + toUtf8(mm) + " within " + std::to_string(bound) +
                    " records");
  });
  if (!saved) return std::nullopt;
  return records;
}

}  // namespace nuvelo
