#include "ledger/read_save_db.h"

#include "common/atomic_file.h"
#include "common/guard.h"
#include "common/to_upper.h"
#include "ledger/calendar_math.h"

namespace nuvelo {

std::filesystem::path ledgerPath(const DiaryState& state) {
  return ledgerFilePath(state.AppFolder, toUtf8(leftChars(state.CurrentYearMonth, 4)));
}

std::size_t recordBound(std::u32string_view cym) {
  return static_cast<std::size_t>(daysInYear(integerValueOf(leftChars(cym, 4))));
}

namespace {

bool isRealMonth(std::u32string_view mm) {
  if (mm.size() != 2 || !allHalfWidthDigits(mm)) return false;
  const auto m = integerValueOf(mm);
  return m >= 1 && m <= 12;
}

}  // namespace

void ReadSaveDB(Diary& diary, int mode, DayRecords& records) {
  guarded(diary.messages, U"DB読込みｴﾗｰ ReadSaveDB", [&] {
    const DiaryState& s = diary.state;
    const std::filesystem::path path = ledgerPath(s);
    if (!ensureFileExists(path)) throw Failure{};
    if (mode != 0 && mode != 1) return;

    const std::u32string month = rightChars(s.CurrentYearMonth, 2);
    const std::size_t bound = recordBound(s.CurrentYearMonth);
    if (mode == 0) {
      // The scan never looks past the bound, so neither does the read.
      const auto prefix = readFilePrefix(path, bound * kRecordBytes);
      if (!prefix) throw Failure{};
      loadMonth(*prefix, month, bound, records);
      return;
    }
    const auto file = readWholeFile(path);  // the save rewrites the whole file
    if (!file) throw Failure{};
    // A block for anything but a real month would never be shown again.
    if (!isRealMonth(month)) throw Failure{};
    const int days = s.DaysInMonth;
    records.assign(static_cast<std::size_t>(days), DayRecord::blank());
    for (int d = 1; d <= days; ++d) {
      const std::u32string& line = diary.page.line(d).text;
      DayRecord& rec = records[static_cast<std::size_t>(d - 1)];
      rec.Month = month;
      rec.Minutes = rightAligned(charsAt(line, 6, 8), 3);
      rec.Note = fullWidthFilled(rightChars(line, 16), 16);
    }
    const SaveResult saved = saveMonth(*file, month, bound, records);
    if (!replaceFileAtomically(path, saved.bytes)) throw Failure{};
    // A file already holding more records than its year has days leaves no room.
    if (!saved.complete) throw Failure{};
  });
}

}  // namespace nuvelo
