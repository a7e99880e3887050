#pragma once
// Year files for the progress tests, written the way the diary saves a month:
// one block of the month's days per month, in the order the months come.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "calendar/calendar_math.h"
#include "calendar/civil_date.h"
#include "ledger/ledger_file.h"
#include "support/temp_folder.h"
#include "text/text.h"

namespace nuvelo::testing {

inline Date day(const std::string& iso) {
  const auto d = Date::parseIso(iso);
  EXPECT_TRUE(d.has_value()) << iso;
  return d.value_or(Date());
}

// One day's minutes text as the day line stores it.
struct Entry {
  std::string date;
  std::u32string minutes;
};

class HistoryFolder {
 public:
  HistoryFolder() { std::filesystem::create_directories(ledgerFolder(temp_.path())); }
  const std::filesystem::path& app() const { return temp_.path(); }
  std::filesystem::path yearFile(int year) const { return ledgerFilePath(app(), std::to_string(year)); }

  // Each month named by an entry is saved once, all its entries in one block.
  void record(const std::vector<Entry>& entries) {
    std::map<int, std::vector<int>> monthOrder;  // year -> months in the order first named
    std::map<std::pair<int, int>, DayRecords> months;
    for (const Entry& e : entries) {
      const Date d = day(e.date);
      auto key = std::make_pair(d.year(), d.month());
      auto [it, fresh] = months.try_emplace(key);
      if (fresh) {
        monthOrder[d.year()].push_back(d.month());
        it->second.assign(static_cast<std::size_t>(daysInMonth(d.year(), d.month())), DayRecord::blank());
        for (DayRecord& r : it->second) r.Month = zeroPadded(d.month(), 2);
      }
      it->second[static_cast<std::size_t>(d.day() - 1)].Minutes = e.minutes;
    }
    for (const auto& [year, order] : monthOrder) {
      std::string bytes = read(year);
      for (int m : order)
        bytes = saveMonth(bytes, zeroPadded(m, 2), static_cast<std::size_t>(daysInYear(year)), months[{year, m}]).bytes;
      write(year, bytes);
    }
  }

  std::string read(int year) const {
    std::ifstream in(yearFile(year), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(int year, const std::string& bytes) const {
    std::ofstream(yearFile(year), std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  TempFolder temp_;
};

}  // namespace nuvelo::testing
