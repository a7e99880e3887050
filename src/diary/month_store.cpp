#include "diary/month_store.h"

#include "calendar/calendar_math.h"
#include "platform/atomic_file.h"
#include "report/failure.h"
#include "text/field.h"

namespace nuvelo {

std::filesystem::path ledgerPathFor(const DiaryState& state) {
  return ledgerFilePath(state.folder, toUtf8(leftChars(state.yearMonth, 4)));
}

std::size_t recordBound(std::u32string_view yearMonth) {
  return static_cast<std::size_t>(daysInYear(integerValueOf(leftChars(yearMonth, 4))));
}

namespace {

constexpr char32_t kLedgerFailure[] = U"DB読込みｴﾗｰ ReadSaveDB";

bool isRealMonth(std::u32string_view mm) {
  if (mm.size() != 2 || !allHalfWidthDigits(mm)) return false;
  const auto m = integerValueOf(mm);
  return m >= 1 && m <= 12;
}

std::filesystem::path existingLedger(const DiaryState& state) {
  std::filesystem::path path = ledgerPathFor(state);
  FileError why;
  if (!ensureFileExists(path, &why)) throw Failure(why.text());
  return path;
}

}  // namespace

DayRecords loadMonthFromLedger(Diary& diary) {
  const DiaryState& s = diary.state;
  DayRecords records(static_cast<std::size_t>(s.daysInMonth), DayRecord::blank());
  guarded(diary.messages, kLedgerFailure, [&] {
    const std::filesystem::path path = existingLedger(s);
    const std::size_t bound = recordBound(s.yearMonth);
    // The scan never looks past the bound, so neither does the read.
    FileError why;
    const auto prefix = readFilePrefix(path, bound * kRecordBytes, &why);
    if (!prefix) throw Failure(why.text());
    loadMonth(*prefix, rightChars(s.yearMonth, 2), bound, records);
  });
  return records;
}

DayRecords saveMonthToLedger(Diary& diary) {
  DayRecords records;
  guarded(diary.messages, kLedgerFailure, [&] {
    const DiaryState& s = diary.state;
    const std::filesystem::path path = existingLedger(s);
    FileError why;
    const auto file = readWholeFile(path, &why);  // the save rewrites the whole file
    if (!file) throw Failure(why.text());
    const std::u32string month = rightChars(s.yearMonth, 2);
    // A block for anything but a real month would never be shown again.
    if (!isRealMonth(month)) throw Failure(path.string() + ": month \"" + toUtf8(month) + "\" is not 01-12");
    const int days = s.daysInMonth;
    records.assign(static_cast<std::size_t>(days), DayRecord::blank());
    for (int d = 1; d <= days; ++d) {
      const PageDay& day = diary.page.day(d);
      DayRecord& rec = records[static_cast<std::size_t>(d - 1)];
      rec.Month = month;
      rec.Minutes = rightAligned(day.minutes, 3);
      rec.Note = fullWidthFilled(noteToSave(day), 16);
    }
    const std::size_t bound = recordBound(s.yearMonth);
    const SaveResult saved = saveMonth(*file, month, bound, records);
    if (!replaceFileAtomically(path, saved.bytes, &why)) throw Failure(why.text());
    // A file already holding more records than its year has days leaves no room.
    if (!saved.complete)
      throw Failure(path.string() + ": no room for month " + toUtf8(month) + " within " + std::to_string(bound) +
                    " records");
  });
  return records;
}

}  // namespace nuvelo
