#pragma once
// A diary on a fresh data folder with REDOZAV in it: recorded messages, fake
// windows, and helpers to put and read year files and to show a month.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "calendar/calendar_math.h"
#include "diary/day_entry.h"
#include "diary/diary.h"
#include "ledger/day_rules.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "support/fake_windows.h"
#include "support/ledger_fixture.h"
#include "support/recorded_messages.h"
#include "support/temp_folder.h"
#include "support/u32_printer.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo::testing {

// A year file holding one month block in which the given days carry their own notes.
inline std::string monthBlockWithNotes(std::u32string_view yearMonth, const std::map<int, std::u32string>& notes) {
  const std::u32string year = leftChars(yearMonth, 4);
  const std::u32string month = rightChars(yearMonth, 2);
  const int days = daysInMonth(integerValueOf(year), integerValueOf(month));
  DayRecords records(static_cast<std::size_t>(days), DayRecord::blank());
  for (auto& rec : records) rec.Month = month;
  for (const auto& [day, text] : notes) records.at(static_cast<std::size_t>(day - 1)).Note = fullWidthFilled(text, 16);
  const SaveResult saved = saveMonth("", month, static_cast<std::size_t>(daysInYear(integerValueOf(year))), records);
  EXPECT_TRUE(saved.complete);
  return saved.bytes;
}

class DiaryOnTempFolder : public ::testing::Test {
 protected:
  DiaryOnTempFolder() : diary(messages, windows) {
    diary.state.folder = tmp.path();
    diary.state.rate = 3000;
    std::filesystem::create_directory(redozav());
  }
  std::filesystem::path folder() const { return tmp.path(); }
  std::filesystem::path redozav() const { return tmp.path() / "REDOZAV"; }
  std::filesystem::path ledger(int year) const { return redozav() / (std::to_string(year) + ".pelrin"); }
  std::filesystem::path ledger(std::u32string_view year) const { return redozav() / (toUtf8(year) + ".pelrin"); }
  void putLedger(int year, const std::string& bytes) const { ASSERT_TRUE(replaceFileAtomically(ledger(year), bytes)); }
  std::string ledgerBytes(int year) const { return readWholeFile(ledger(year)).value_or("<unreadable>"); }
  std::string ledgerBytes(std::u32string_view year) const {
    return readWholeFile(ledger(year)).value_or("<unreadable>");
  }

  // The month shown, without a page build.
  void showMonth(int y, int m) { diary.state.yearMonth = YearMonth(y, m); }
  // The page of one month, as the ▲ / ▽ buttons and the settings dialog rebuild
  // it; the month as NOWYM would spell it.
  void show(std::u32string_view yearMonth) {
    diary.state.yearMonth = YearMonth::fromSetting(yearMonth);
    rebuildMonthPage(diary);
  }
  // The month page's days for these records, as the page build writes them.
  void showDays(int y, int m, const DayRecords& recs, double rate = 3000) {
    for (int d = 1; d <= static_cast<int>(recs.size()); ++d) {
      const DayRecord& r = recs[static_cast<std::size_t>(d - 1)];
      PageDay& day = diary.page.day(d);
      day.written = true;
      day.weekday = weekday(y, m, d);
      day.minutes = rightAligned(r.Minutes, 3);
      day.repetitions = repetitions(valueOf(r.Minutes), rate);
      day.note = fullWidthFilled(r.Note, 16);
      day.label.clear();
    }
  }

  // The entry dialog as the user fills it and presses 入力: the typed texts go
  // through the dialog's checks, which must pass.
  void typing(std::u32string minutes, std::u32string note) {
    windows.onEntry = [minutes, note](const EntryForm&, Messages& m) {
      auto entry = checkDayEntry(minutes, note, m);
      EXPECT_TRUE(entry.has_value()) << "the entry dialog refused the input";
      return entry;
    };
  }
  // The entry dialog closed by its close box.
  void closingWithoutEntry() { windows.onEntry = nullptr; }
  void record(int day, std::u32string minutes, std::u32string note = U"") {
    typing(std::move(minutes), std::move(note));
    pressDay(diary, day);
  }

  // A year file holding one month block in which the given days carry their own notes.
  template <class Notes>
  void writeMonth(std::u32string_view yearMonth, const Notes& notes) {
    putLedger(static_cast<int>(integerValueOf(leftChars(yearMonth, 4))),
              monthBlockWithNotes(yearMonth, std::map<int, std::u32string>(notes.begin(), notes.end())));
  }

  std::u32string lineText(int d) const { return dayLineText(d, diary.page.day(d)); }
  std::u32string note(int d) const { return shownNote(diary.page.day(d)); }
  LineColour colour(int d) const { return diary.page.day(d).colour; }
  std::vector<std::u32string> messageTexts() const { return messages.texts(); }

  TempFolder tmp;
  RecordedMessages messages;
  FakeWindows windows;
  Diary diary;
};

// A label as the note column shows it.
inline std::u32string noteColumn(std::u32string_view text) { return fullWidthFilled(text, 16); }

}  // namespace nuvelo::testing
