#include "progress/ledger_history.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "codepage/sjis.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "text/text.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {
// The note field of a record.
constexpr std::size_t kNoteOffset = 5;
}  // namespace

NoteBytes blankNoteBytes() {
  NoteBytes b;
  b.fill(' ');
  return b;
}

std::u32string noteText(const NoteBytes& bytes) {
  std::u32string text = sjis::decode(std::string_view(bytes.data(), bytes.size()));
  if (text.size() > 16) text.resize(16);
  while (!text.empty() && isBlank(text.back())) text.pop_back();
  return text;
}

LedgerHistory::LedgerHistory(int firstYear, int lastYear)
    : firstYear_(firstYear), lastYear_(lastYear), firstDay_(Date::fromYmd(firstYear, 1, 1).value()) {
  if (lastYear < firstYear) throw std::invalid_argument("LedgerHistory: last year before first year");
  const Date end = Date::fromYmd(lastYear, 12, 31).value();
  const auto days = static_cast<std::size_t>(daysBetween(firstDay_, end) + 1);
  minutes_.assign(days, 0);
  notes_.assign(days, blankNoteBytes());
}

void LedgerHistory::setMinutes(Date d, std::int64_t minutes) {
  if (!covers(d)) throw std::out_of_range("LedgerHistory: " + d.iso() + " is outside the years held");
  minutes_[index(d)] = minutes;
}

void LedgerHistory::readYear(int year, std::string_view file) {
  if (year < firstYear_ || year > lastYear_) throw std::out_of_range("LedgerHistory: year outside the years held");
  const auto yearStart = static_cast<std::ptrdiff_t>(index(Date::fromYmd(year, 1, 1).value()));
  const std::ptrdiff_t yearDays = daysInYear(year);
  unreadable_.erase(year);
  std::fill_n(minutes_.begin() + yearStart, yearDays, 0);
  std::fill_n(notes_.begin() + yearStart, yearDays, blankNoteBytes());
  // Only the minutes are decoded; decoding whole records for 128 years
  // costs more than the figures' time budget.
  std::size_t firstOf[13];
  for (int m = 1; m <= 12; ++m) firstOf[m] = index(Date::fromYmd(year, m, 1).value());
  forEachDayRecord(file, year, [&](int month, int day, std::string_view record) {
    const std::size_t at = firstOf[month] + static_cast<std::size_t>(day - 1);
    minutes_[at] = recordMinutes(record);
    std::copy_n(record.data() + kNoteOffset, notes_[at].size(), notes_[at].begin());
  });
}

void LedgerHistory::setUnreadable(int year, std::string why) {
  if (year < firstYear_ || year > lastYear_) throw std::out_of_range("LedgerHistory: year outside the years held");
  unreadable_[year] = std::move(why);
}

namespace {

// The part of a year file the month page reads, empty when there is no file;
// the year marked unreadable and left as it was when the file cannot be read.
void readYearInto(LedgerHistory& history, const fs::path& appFolder, int year) {
  const fs::path path = ledgerFilePath(appFolder, std::to_string(year));
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return history.readYear(year, {});
  if (ec) return history.setUnreadable(year, pathText(path) + ": " + ec.message());
  // The month page fails on anything but a readable file, so these do too.
  if (st.type() != fs::file_type::regular) return history.setUnreadable(year, pathText(path) + ": not a regular file");
  FileError why;
  const auto bytes = readYearRecords(path, year, &why);
  if (!bytes) return history.setUnreadable(year, pathText(path) + ": " + why.code.message());
  history.readYear(year, *bytes);
}

}  // namespace

LedgerHistory loadLedgerHistory(const fs::path& appFolder, int firstYear, int lastYear) {
  LedgerHistory history(firstYear, lastYear);
  for (int year = firstYear; year <= lastYear; ++year) readYearInto(history, appFolder, year);
  return history;
}

void reloadLedgerYear(LedgerHistory& history, const fs::path& appFolder, int year) {
  readYearInto(history, appFolder, year);
}

}  // namespace nuvelo
