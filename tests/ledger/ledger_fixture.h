#pragma once
// Year ledger test helpers: the day contents of the fixtures in tests/data/ledger
// (made by make_fixtures.py with Python's codec), and a diary on a temp folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "common/atomic_file.h"
#include "common/text.h"
#include "common/to_upper.h"
#include "ledger/calendar_math.h"
#include "ledger/diary.h"
#include "ledger/ledger_file.h"
#include "ledger/month_page.h"
#include "support/fake_shell.h"
#include "support/temp_folder.h"

namespace nuvelo {
// Readable failures: the three fields as text.
inline void PrintTo(const DayRecord& r, std::ostream* os) {
  *os << "[" << toUtf8(r.Month.str()) << "|" << toUtf8(r.Minutes.str()) << "|" << toUtf8(r.Note.str()) << "]";
}
}  // namespace nuvelo

namespace nuvelo::testing {

inline std::string fixture(const std::string& name) {
  const auto b = readWholeFile(std::filesystem::path(NUVELO_TEST_DATA) / "ledger" / name);
  EXPECT_TRUE(b.has_value()) << "missing fixture " << name;
  return b.value_or("");
}

// Record r (from 1) of a file's bytes.
inline std::string recordAt(const std::string& file, std::size_t r) {
  return file.substr((r - 1) * kRecordBytes, kRecordBytes);
}
// Records from..to (from 1, inclusive).
inline std::string records(const std::string& file, std::size_t from, std::size_t to) {
  return file.substr((from - 1) * kRecordBytes, (to - from + 1) * kRecordBytes);
}

// The same contents as make_fixtures.py.
inline std::u32string fixtureMinutes(int m, int d) {
  if (d % 10 == 0) return U"   ";
  if (d == 5) return U"  5";
  if (d == 6) return U"120";
  return rightAligned(decimalText((m * 37 + d * 11) % 1000), 3);
}
inline std::u32string fixtureNote(int m, int d) {
  if (d == 31) return U"あいうえおかきくけこさしすせそた";
  if (d % 4 == 0) return U"";
  if (d == 7) return U"ｶﾅ～①Ⅰ";
  return decimalText(m) + U"月" + decimalText(d) + U"日";
}
inline DayRecord fixtureRecord(int m, int d) {
  DayRecord r;
  r.Month = zeroPadded(m, 2);
  r.Minutes = fixtureMinutes(m, d);
  r.Note = fullWidthFilled(fixtureNote(m, d), 16);
  return r;
}
inline DayRecords fixtureMonth(int y, int m) {
  DayRecords out;
  for (int d = 1; d <= daysInMonth(y, m); ++d) out.push_back(fixtureRecord(m, d));
  return out;
}

// A diary whose AppFolder is a fresh folder with REDOZAV in it.
class DiaryOnTempFolder : public ::testing::Test {
 protected:
  DiaryOnTempFolder() : diary(messages, shell) {
    diary.state.AppFolder = tmp.path();
    std::filesystem::create_directory(redozav());
  }
  std::filesystem::path redozav() const { return tmp.path() / "REDOZAV"; }
  std::filesystem::path ledger(int year) const { return redozav() / (std::to_string(year) + ".pelrin"); }
  void putLedger(int year, const std::string& bytes) const { ASSERT_TRUE(replaceFileAtomically(ledger(year), bytes)); }
  std::string ledgerBytes(int year) const { return readWholeFile(ledger(year)).value_or("<unreadable>"); }

  // CurrentYearMonth and DaysInMonth, as Days_SET leaves them.
  void showMonth(int y, int m) {
    diary.state.CurrentYearMonth = zeroPadded(y, 4) + zeroPadded(m, 2);
    diary.state.DaysInMonth = static_cast<std::int16_t>(daysInMonth(y, m));
  }
  // The month page's day lines for these records, as the page build writes them.
  void showLines(int y, int m, const DayRecords& recs, double rate = 3000) {
    for (int d = 1; d <= static_cast<int>(recs.size()); ++d) {
      const DayRecord& r = recs[static_cast<std::size_t>(d - 1)];
      diary.page.line(d).text =
          dayLineText(d, weekday(y, m, d), r.Minutes, repetitions(valueOf(r.Minutes), rate), leftChars(r.Note, 16));
    }
  }
  std::vector<std::u32string> messageTexts() const { return messages.texts(); }

  TempFolder tmp;
  RecordedMessages messages;
  FakeShell shell;
  Diary diary;
};

}  // namespace nuvelo::testing
