#include "diary/cumulative_totals.h"

#include "calendar/calendar_math.h"
#include "diary/diary.h"
#include "ledger/day_rules.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "report/failure.h"

namespace nuvelo {

std::int64_t yearMinuteTotal(std::string_view file, int year) {
  const std::size_t whole = file.size() / kRecordBytes;
  const std::size_t bound = static_cast<std::size_t>(daysInYear(year));
  std::int64_t total = 0;
  for (std::size_t r = 0; r < whole && r < bound; ++r) {
    total += recordMinutes(file.substr(r * kRecordBytes, kRecordBytes));
  }
  return total;
}

std::int64_t ledgerMinuteTotal(const std::filesystem::path& folder) {
  std::int64_t total = 0;
  for (int year = kFirstDiaryYear; year <= kLastDiaryYear; ++year) {
    const std::filesystem::path path = ledgerFilePath(folder, std::to_string(year));
    std::error_code ec;
    // Only a file counts; a folder of that name is not a ledger.
    if (!std::filesystem::is_regular_file(path, ec)) {
      // No such file, or no ledger folder at all: nothing to count. Anything else
      // (a folder that may not be searched) is a failure, not a zero.
      if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        throw Failure(pathText(path) + ": " + ec.message());
      continue;
    }
    // Nothing beyond the year's records is looked at, so an oversized file costs no more than a full one.
    FileError why;
    const auto bytes = readYearRecords(path, year, &why);
    if (!bytes) throw Failure(why.text());
    total += yearMinuteTotal(*bytes, year);
  }
  return total;
}

std::u32string totalsMessage(std::int64_t minuteTotal, double rate) {
  const std::int64_t hours = minuteTotal / 60;
  const std::int64_t minutes = minuteTotal % 60;
  const std::int64_t reps = repetitions(static_cast<double>(minuteTotal), rate);
  return U"【累計】\r\n" + decimalText(hours) + U"時間 " + decimalText(minutes) + U"分\r\n" + groupedText(reps) + U"遍";
}

// Its messages carry the name Ruikei.
void showCumulativeTotals(Diary& diary) {
  guarded(diary.messages, U"累計処理ｴﾗｰ Ruikei", [&] {
    const std::u32string text = totalsMessage(ledgerMinuteTotal(diary.state.folder), diary.state.rate);
    diary.messages.show(MessageKind::Information, text);
  });
}

}  // namespace nuvelo
