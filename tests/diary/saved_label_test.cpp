// A label shown on a day line becomes that day's stored note on the next save
// of the month (noteToSave), which stored files rely on.

#include <gtest/gtest.h>

#include "codepage/sjis.h"
#include "diary/month_store.h"
#include "support/diary_fixture.h"
#include "support/recorded_messages.h"

namespace nuvelo::testing {
namespace {

struct SavedLabelCase {
  const char32_t* yearMonth;
  int day;
  const char32_t* label;
};

void PrintTo(const SavedLabelCase& c, std::ostream* os) { *os << toUtf8(c.yearMonth) << "-" << c.day; }

class SavedLabel : public DiaryOnTempFolder, public ::testing::WithParamInterface<SavedLabelCase> {
 protected:
  void save() { saveMonthToLedger(diary); }
};

TEST_P(SavedLabel, BecomesTheDaysNoteAndReadsBackTheSame) {
  const SavedLabelCase& c = GetParam();
  const std::u32string year = leftChars(c.yearMonth, 4);
  const std::u32string month = rightChars(c.yearMonth, 2);
  show(c.yearMonth);
  ASSERT_EQ(note(c.day), noteColumn(c.label));
  save();
  ASSERT_TRUE(messages.entries.empty());

  const std::string bytes = ledgerBytes(year);
  const int days = diary.state.yearMonth->days();
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(days) * kRecordBytes);
  const std::string stored = bytes.substr(static_cast<std::size_t>(c.day - 1) * kRecordBytes, kRecordBytes);
  // Month, three blank minutes, then the label in Shift_JIS: 16 double-byte characters.
  EXPECT_EQ(stored.substr(0, 5), toUtf8(month) + "   ");
  EXPECT_EQ(sjis::decode(stored.substr(5)), noteColumn(c.label));
  EXPECT_EQ(stored.find('?'), std::string::npos);
  // The day after carries no label and stays blank.
  if (c.day < days) {
    const std::string next = bytes.substr(static_cast<std::size_t>(c.day) * kRecordBytes + 5, 32);
    EXPECT_EQ(sjis::decode(next), std::u32string(16, kFullSpace));
  }

  // From now on the day has a note of its own, and shows the same text.
  RecordedMessages otherMessages;
  FakeWindows otherShell;
  Diary reopened(otherMessages, otherShell);
  reopened.state.folder = folder();
  reopened.state.rate = 3000;
  reopened.state.yearMonth = YearMonth::fromSetting(c.yearMonth);
  const DayRecords records = loadMonthFromLedger(reopened);
  EXPECT_EQ(rtrim(records.at(static_cast<std::size_t>(c.day - 1)).Note.str()), c.label);
  rebuildMonthPage(reopened);
  EXPECT_EQ(rightChars(dayLineText(c.day, reopened.page.day(c.day)), 16), noteColumn(c.label));
  EXPECT_TRUE(otherMessages.entries.empty());
}

// One case for every label with letters in it, and a few plain ones.
INSTANTIATE_TEST_SUITE_P(SpecialDays, SavedLabel,
                         ::testing::Values(SavedLabelCase{U"199811", 3, U"文化の日　創価文化の日"},
                                           SavedLabelCase{U"199901", 26, U"ＶＥＺの日"},
                                           SavedLabelCase{U"199804", 20, U"ｄｉｚｉ創刊記念日"},
                                           SavedLabelCase{U"199805", 3, U"憲法記念日　ｒｕｒｉの日"},
                                           SavedLabelCase{U"199805", 5, U"こどもの日　ｒｕｒｉ後継者の日"},
                                           SavedLabelCase{U"199811", 18, U"ｒｕｒｉ創立記念日"},
                                           SavedLabelCase{U"199809", 12, U"竜ノ口の法難の日"},
                                           SavedLabelCase{U"199903", 21, U"春分の日"}));

class UnsavedMonths : public DiaryOnTempFolder {};

TEST_F(UnsavedMonths, LabelsNeverReachTheirFile) {
  show(U"199811");
  saveMonthToLedger(diary);
  const std::string afterSave = ledgerBytes(U"1998");
  ASSERT_EQ(afterSave.size(), 30 * kRecordBytes);

  // Showing December (1211 has a label) writes nothing to the file.
  show(U"199812");
  ASSERT_EQ(note(11), noteColumn(U"ぺるりんの誕生日"));
  EXPECT_EQ(ledgerBytes(U"1998"), afterSave);
  EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace nuvelo::testing
