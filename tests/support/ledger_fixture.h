#pragma once
// Year ledger test helpers: the day contents of the fixtures in tests/data/ledger
// (made by make_fixtures.py with Python's codec).

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "support/u32_printer.h"
#include "text/field.h"
#include "text/text.h"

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

}  // namespace nuvelo::testing
