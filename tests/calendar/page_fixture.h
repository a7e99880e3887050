/*
 * Gives each test a diary in a temporary folder of its own, with a shell that only counts calls.
 * show() sets the month and rebuilds the page, which note() and colour() then read. writeMonth()
 * and ledgerBytes() reach the year's ledger file directly, so a test can prepare or inspect it
 * apart from the page.
 */
#pragma once
// A diary on a fresh folder, built page by page as the main window would.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/text.h"
#include "common/to_upper.h"
#include "ledger/calendar_math.h"
#include "ledger/diary.h"
#include "ledger/ledger_file.h"
#include "ledger/month_page.h"

namespace nuvelo::calendar_test {

class QuietShell : public Shell {
 public:
  void showEntryDialog(Diary&) override { ++dialogs; }
  void showSettingsDialog(Diary&) override { ++dialogs; }
  void showAboutDialog(Diary&) override { ++dialogs; }
  void closeMainWindow() override { ++closed; }
  int dialogs = 0, closed = 0;
};

class DiaryOnFolder : public ::testing::Test {
 protected:
  DiaryOnFolder() {
    // Shared by all fixtures of the process; together with the process id it keeps tests running
    // side by side in separate folders.
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("nuvelo-calendar-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "REDOZAV");
    diary_.state.AppFolder = folder_;
    diary_.state.Rhythm = U"3000";
  }
  ~DiaryOnFolder() override {
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which inside a destructor would end
    // the program.
    std::filesystem::remove_all(folder_, ec);
  }

  // The page of one month, as the ▲ / ▽ buttons and the settings dialog rebuild it.
  void show(std::u32string_view yearMonth) {
    diary_.state.CurrentYearMonth = yearMonth;
    GetDB_SET(diary_, 2);
  }

  std::u32string note(int d) const { return rightChars(diary_.page.line(d).text, 16); }
  LineColour colour(int d) const { return diary_.page.line(d).colour; }

  std::filesystem::path ledger(std::u32string_view year) const {
    return folder_ / "REDOZAV" / (toUtf8(year) + ".pelrin");
  }
  std::string ledgerBytes(std::u32string_view year) const {
    std::ifstream in(ledger(year), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Writes a month block in which the given days carry their own notes.
  template <class Notes>
  void writeMonth(std::u32string_view yearMonth, const Notes& notes) {
    const std::u32string year = leftChars(yearMonth, 4);
    const std::u32string month = rightChars(yearMonth, 2);
    const int days = daysInMonth(integerValueOf(year), integerValueOf(month));
    DayRecords records(static_cast<std::size_t>(days), DayRecord::blank());
    for (auto& rec : records) rec.Month = month;
    // Day 1 sits at index 0. A day beyond the month makes at() throw.
    for (const auto& [day, text] : notes)
      records.at(static_cast<std::size_t>(day - 1)).Note = fullWidthFilled(text, 16);
    // Nothing of an existing file is passed in and the stream below truncates it, so a second call
    // for the same year keeps only its own month.
    const SaveResult saved = saveMonth("", month, static_cast<std::size_t>(daysInYear(integerValueOf(year))), records);
    ASSERT_TRUE(saved.complete);
    std::ofstream out(ledger(year), std::ios::binary);
    out << saved.bytes;
  }

  std::filesystem::path folder_;
  RecordedMessages messages_;
  QuietShell shell_;
  // Constructed from messages_ and shell_, so it must be declared after them.
  Diary diary_{messages_, shell_};
};

// A label as the note column shows it.
inline std::u32string noteColumn(std::u32string_view text) { return fullWidthFilled(text, 16); }

}  // namespace nuvelo::calendar_test
