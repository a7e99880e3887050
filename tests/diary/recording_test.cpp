/*
 * Presses days on a diary page and checks what one press leaves behind: the dialog shown, the line
 * and month totals redrawn, the year file rewritten and the message said. DayPress works on a
 * temporary folder with fake windows and collected messages. A test picks month and rate with
 * show, presses through record or pressDay, then compares page text, file bytes and messages. The
 * month has to be shown before a press, because the page built there decides which lines can be
 * pressed and what is saved. HandEditedMonth starts instead from a settings file and a ledger
 * written beforehand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "codepage/sjis.h"
#include "diary/day_entry.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "ledger/ledger_file.h"
#include "report/failure.h"
#include "support/diary_fixture.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo {
namespace {

using testing::FakeWindows;
using testing::TempFolder;

// The note column is 16 full-width characters wide, so a day without a note still ends in 16
// full-width spaces, not in nothing.
const std::u32string kEmptyNote(16, kFullSpace);
// One full-width space takes two bytes in Shift_JIS, so 16 of them fill the 32 note bytes of a
// record.
const std::string kFullSpaceBytes = "\x81\x40";

// Used to pad expected notes: a note of three characters needs 13 more spaces to reach 16. A count
// of zero or less gives an empty string.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A diary on a fresh folder showing one month, as the main window would after start-up.
class DayPress : public testing::DiaryOnTempFolder {
 protected:
  DayPress() { show(U"199812", 3000); }

  // Rebuilding after the state is set makes the page read the ledger again, so tests also call
  // this to see what was really stored. Messages are cleared last, which drops those of earlier
  // presses as well as those of the rebuild.
  void show(std::u32string_view yearMonth, double rate) {
    diary.state.yearMonth = YearMonth::fromSetting(yearMonth);
    diary.state.rate = rate;
    rebuildMonthPage(diary);
    messages.entries.clear();
  }

  std::u32string line(int d) const { return lineText(d); }
  // The qualified call is needed because this overload without a parameter hides the one in the
  // base class that takes a year.
  std::filesystem::path ledger() const { return DiaryOnTempFolder::ledger(1998); }
  // Binary mode keeps the bytes as stored on every platform. A file that cannot be opened gives an
  // empty string, so a size of zero does not tell a missing file from an empty one.
  std::string ledgerBytes() const {
    std::ifstream in(ledger(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::u32string> texts() const { return messages.texts(); }
  FakeWindows& shell = windows;
};

TEST_F(DayPress, RecordsMinutesRepetitionsAndNote) {
  record(5, U"120", U"唱題");
  EXPECT_EQ(shell.entryShown, 1);
  // 120 minutes at 3000 an hour are 120 * 3000 / 60 = 6000. The line is day, weekday, minutes in
  // characters 6 to 8, repetitions in 11 to 15, then the note filled to 16.
  EXPECT_EQ(toUtf8(line(5)), toUtf8(U" 5 土 120分  6000遍 " + fullWidthFilled(U"唱題", 16)));
  // With value_or a total that was never set fails as a text mismatch and does not end the test
  // with an exception.
  EXPECT_EQ(toUtf8(diary.page.totalTime.value_or(U"")), "月計 2時間 0分");
  EXPECT_EQ(toUtf8(diary.page.totalRepetitions.value_or(U"")), "月計 6,000遍");
  // This has to be an ASSERT, since the next lines index the first entry and would read past the
  // end of an empty list.
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Information);
  EXPECT_EQ(toUtf8(messages.entries[0].text), "素晴らしい一日でしたね。明日からも頑張ってください。");
}

TEST_F(DayPress, DialogSeesTheLineAsShown) {
  record(5, U"30", U"あ");
  closingWithoutEntry();
  pressDay(diary, 5);
  // The first form comes from record, the second from the press that closes without an entry. The
  // second must offer what the line shows after the first, with the padding of the note taken off.
  ASSERT_EQ(shell.entryForms.size(), 2u);
  const EntryForm& seen = shell.entryForms.back();
  EXPECT_EQ(seen.dateLabel, U"1998/12/05");
  EXPECT_EQ(seen.minutes, U"30");
  EXPECT_EQ(seen.note, U"あ");
}

struct StepCase {
  const char* name;
  std::u32string minutes;
  const char* message;  // nullptr: no message
};
// GoogleTest finds this overload by argument type and prints the case name in a failure, not the
// raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class EncouragementSteps : public DayPress, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EncouragementSteps, MessageOfTheHighestStepReached) {
  record(7, GetParam().minutes);
  if (GetParam().message) {
    // Exactly one message: 600 minutes also pass the lower steps, but only the highest one speaks.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, MessageKind::Information);
    EXPECT_EQ(toUtf8(messages.entries[0].text), GetParam().message);
  } else {
    EXPECT_TRUE(messages.entries.empty());
  }
}

// The values sit on both sides of the steps at 600, 360, 240, 60, 30, 10 and 5; of the step at 120
// only 119 is here, as 120 itself is used by RecordsMinutesRepetitionsAndNote. "005" counts by its
// value, and below 5 or with blank minutes nothing is said.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, EncouragementSteps,
    ::testing::Values(StepCase{"m999", U"999", "10時間唱題達成おめでとうございます！＼(^o^)／"},
                      StepCase{"m600", U"600", "10時間唱題達成おめでとうございます！＼(^o^)／"},
                      StepCase{"m599", U"599", "6時間以上の唱題、すごいですね(^_^)"},
                      StepCase{"m360", U"360", "6時間以上の唱題、すごいですね(^_^)"},
                      StepCase{"m359", U"359", "功徳、つきまくり。叶わざるなし"},
                      StepCase{"m240", U"240", "功徳、つきまくり。叶わざるなし"},
                      StepCase{"m239", U"239", "素晴らしい一日でしたね。明日からも頑張ってください。"},
                      StepCase{"m119", U"119", "やったぁ(^_^)"}, StepCase{"m60", U"60", "やったぁ(^_^)"},
                      StepCase{"m59", U"59", "毎日、続けることが大事であり、難しい。"},
                      StepCase{"m30", U"30", "毎日、続けることが大事であり、難しい。"},
                      StepCase{"m29", U"29", "今日より明日へ 頑張ろう！"},
                      StepCase{"m10", U"10", "今日より明日へ 頑張ろう！"}, StepCase{"m9", U"9", "千里の道も一歩から"},
                      StepCase{"m5", U"5", "千里の道も一歩から"}, StepCase{"m005", U"005", "千里の道も一歩から"},
                      StepCase{"m4", U"4", nullptr}, StepCase{"m0", U"0", nullptr}, StepCase{"blank", U"", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayPress, MonthRepetitionsComeFromTheMonthsMinutes) {
  // At 3333 one minute is 55.55 repetitions, cut to 55 on each line. The month total is worked out
  // from the 2 minutes together, 111.1 cut to 111, and so differs from the 110 that adding the
  // lines would give.
  show(U"199812", 3333);
  record(1, U"1");
  record(2, U"1");
  EXPECT_EQ(toUtf8(charsAt(line(1), 11, 15)), "   55");
  EXPECT_EQ(toUtf8(charsAt(line(2), 11, 15)), "   55");
  EXPECT_EQ(toUtf8(diary.page.totalTime.value_or(U"")), "月計 0時間 2分");
  EXPECT_EQ(toUtf8(diary.page.totalRepetitions.value_or(U"")), "月計 111遍");
}

// 69 minutes at 3000 are exactly 3450 (binary floating point made 3449).
TEST_F(DayPress, ExactRepetitionsAndTheWholeMonthsSum) {
  record(3, U"69");
  // The last day of the month has to be in the sum: 69 + 656 = 725 minutes, which is 12 hours 5
  // minutes and 725 * 50 = 36,250 repetitions.
  record(31, U"656");
  EXPECT_EQ(toUtf8(charsAt(line(3), 11, 15)), " 3450");
  EXPECT_EQ(toUtf8(diary.page.totalTime.value_or(U"")), "月計 12時間 5分");
  EXPECT_EQ(toUtf8(diary.page.totalRepetitions.value_or(U"")), "月計 36,250遍");
}

TEST_F(DayPress, LargeRepetitionCountsShowTheirFirstFiveDigits) {
  show(U"199812", 9999);
  record(4, U"999");  // 166,483 repetitions
  // The column has five places, so a six-digit count loses its last digit. Comparing with the
  // literal as well keeps the test from passing if repetitionsColumn and the page changed
  // together.
  EXPECT_EQ(toUtf8(charsAt(line(4), 11, 15)), toUtf8(repetitionsColumn(166483)));
  EXPECT_EQ(toUtf8(charsAt(line(4), 11, 15)), "16648");
}

TEST_F(DayPress, SavesTheMonthAsShown) {
  record(5, U"120", U"あいう");
  const std::string bytes = ledgerBytes();
  // One recorded day writes the whole month, 31 records without separators. A record is 37 bytes:
  // 2 for the month, 3 for the minutes and 32 for the note.
  ASSERT_EQ(bytes.size(), 31u * kRecordBytes);
  // Day d starts at (d - 1) * 37, so day 5 is at byte 148. Its note is 6 bytes of text and 26 of
  // padding.
  EXPECT_EQ(bytes.substr(4 * kRecordBytes, kRecordBytes),
            "12120\x82\xA0\x82\xA2\x82\xA4" + repeated(kFullSpaceBytes, 13));
  // A day without an entry keeps blank minutes, not "  0".
  EXPECT_EQ(bytes.substr(5 * kRecordBytes, kRecordBytes), "12   " + repeated(kFullSpaceBytes, 16));
  // Every day of the month is stored from its line: minutes and the note area.
  for (int d = 1; d <= 31; ++d) {
    const DayRecord rec = decodeRecord(std::string_view(bytes).substr((d - 1) * kRecordBytes, kRecordBytes));
    EXPECT_EQ(rec.Month.str(), U"12") << d;
    EXPECT_EQ(rec.Minutes.str(), charsAt(line(d), 6, 8)) << d;
    // The decoded note field is longer than the column on the page, so only its first 16
    // characters are compared with the line.
    EXPECT_EQ(leftChars(rec.Note.str(), 16), rightChars(line(d), 16)) << d;
  }
}

TEST_F(DayPress, RewritesTheMonthBlockInPlace) {
  record(5, U"120", U"あいう");
  record(5, U"45", U"");
  const std::string bytes = ledgerBytes();
  ASSERT_EQ(bytes.size(), 31u * kRecordBytes);
  // Two-digit minutes are right-aligned with a leading blank, and the emptied note overwrites the
  // old one completely.
  EXPECT_EQ(bytes.substr(4 * kRecordBytes, kRecordBytes), "12 45" + repeated(kFullSpaceBytes, 16));
}

TEST_F(DayPress, KeepsOtherMonthsOfTheYear) {
  show(U"199811", 3000);
  record(3, U"10");
  const std::string november = ledgerBytes();
  ASSERT_EQ(november.size(), 30u * kRecordBytes);
  show(U"199812", 3000);
  record(3, U"20");
  const std::string both = ledgerBytes();
  ASSERT_EQ(both.size(), 61u * kRecordBytes);
  // Adding December must leave the November block the same byte for byte, since both months share
  // one year file.
  EXPECT_EQ(both.substr(0, november.size()), november);
  // December follows the 30 records of November, so its day 3 is record 30 + 2 = 32 counted from
  // zero.
  EXPECT_EQ(both.substr(32 * kRecordBytes, kRecordBytes), "12 20" + repeated(kFullSpaceBytes, 16));
}

// Esc and the close box leave the dialog: nothing is rewritten, written or said.
TEST_F(DayPress, LeavingTheDialogWritesAndSaysNothing) {
  record(5, U"30", U"あ");
  show(U"199812", 6000);  // a new rate since the day was recorded
  const std::string before = ledgerBytes();
  // An old time, so that any rewrite of the file would show.
  std::filesystem::last_write_time(ledger(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  // Read back: file systems keep times more coarsely than the clock gives them.
  const auto old = std::filesystem::last_write_time(ledger());
  // Copies taken after the rate change. If closing the dialog worked the line out again or stored
  // it, the comparisons below would show it.
  const std::u32string shown5 = line(5), shown9 = line(9);
  closingWithoutEntry();
  for (const int day : {5, 9}) pressDay(diary, day);
  // One dialog from record and two from the loop: the presses did open it, so the checks that
  // follow are about leaving it.
  EXPECT_EQ(shell.entryShown, 3);
  EXPECT_EQ(line(5), shown5);
  EXPECT_EQ(line(9), shown9);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(ledgerBytes(), before);
  // Equal bytes alone would not reveal a file rewritten with the same content; the unchanged time
  // does.
  EXPECT_EQ(std::filesystem::last_write_time(ledger()), old);
}

TEST_F(DayPress, NoteAreaIsSavedAsShown) {
  // A special day's name standing in the note area is offered as the note,
  // and 入力 makes it that day's note.
  const std::u32string label = fullWidthFilled(U"ぺるりんの誕生日", 16);
  diary.page.day(11).label = label;
  // Answers with exactly what the form offered, as if the entry were confirmed untouched, and lets
  // checkDayEntry turn it into the result.
  shell.onEntry = [](const EntryForm& form, Messages& m) { return checkDayEntry(form.minutes, form.note, m); };
  pressDay(diary, 11);
  EXPECT_EQ(shell.entryForms.back().note, U"ぺるりんの誕生日");
  const std::string bytes = ledgerBytes();
  ASSERT_EQ(bytes.size(), 31u * kRecordBytes);
  // The label is 16 characters and the decoded field 32, so the label is brought to the width of
  // the field before comparing.
  EXPECT_EQ(decodeRecord(std::string_view(bytes).substr(10 * kRecordBytes, kRecordBytes)).Note.str(),
            fixedText(label, 32));
  show(U"199812", 3000);
  EXPECT_EQ(rightChars(line(11), 16), label);
}

TEST_F(DayPress, ColourStaysAsBuilt) {
  // Recording changes the text of a line, while its colour keeps following the weekday.
  record(6, U"10");  // a Sunday
  EXPECT_EQ(diary.page.day(6).colour, LineColour::Red);
  record(5, U"10");  // a Saturday
  EXPECT_EQ(diary.page.day(5).colour, LineColour::Blue);
}

// Pages that must never be saved from, and lines that cannot be pressed.
TEST_F(DayPress, PageOfAMonthThatDoesNotExistRecordsNothing) {
  // The file has to be gone first, so that the zero size at the end shows that this press stored
  // nothing.
  std::filesystem::remove(ledger());
  show(U"199813", 3000);
  const std::size_t before = messages.entries.size();
  record(5, U"120", U"あ");
  EXPECT_EQ(shell.entryShown, 0);
  EXPECT_EQ(messages.entries.size(), before);
  EXPECT_EQ(ledgerBytes().size(), 0u);
}

TEST_F(DayPress, PageNeverBuiltRecordsNothing) {
  RecordedMessages otherMessages;
  FakeWindows otherShell;
  Diary fresh{otherMessages, otherShell};
  // With the same month, rate and folder as the working diary, the only thing that differs is that
  // rebuildMonthPage was never called for this one.
  fresh.state = diary.state;
  std::filesystem::remove(ledger());
  pressDay(fresh, 1);
  EXPECT_EQ(otherShell.entryShown, 0);
  EXPECT_TRUE(otherMessages.entries.empty());
  EXPECT_FALSE(std::filesystem::exists(ledger()));
}

TEST_F(DayPress, HiddenLinesAndNumbersOutsideTheMonthDoNothing) {
  show(U"199902", 3000);
  const std::u32string hidden = line(30);
  // February 1999 has 28 days, so 29 to 31 are lines that exist but are hidden, while 0, 32 and -1
  // have no line at all.
  for (int day : {29, 30, 31, 0, 32, -1}) pressDay(diary, day);
  EXPECT_EQ(shell.entryShown, 0);
  EXPECT_EQ(line(30), hidden);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(DayPress, FailingDialogShowsTheHandlersMessage) {
  // The return type must be written out: a body that only throws would be deduced as void and
  // would not fit the handler.
  shell.onEntry = [](const EntryForm&, Messages&) -> std::optional<DayEntry> { throw Failure("dialog failed"); };
  pressDay(diary, 5);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  // The exception stops inside pressDay, and the user sees the fixed text of the handler, not the
  // text carried by the Failure.
  EXPECT_EQ(toUtf8(messages.entries[0].text), "ｴﾗｰ lblDay_MouseDown");
}

TEST_F(DayPress, FailedSaveShowsItsFailureAndNoEncouragement) {
  // A folder where the year file should be: the save fails and reports itself.
  std::filesystem::remove(ledger());
  std::filesystem::create_directory(ledger());
  record(5, U"60");
  // A single message also proves that the encouragement due at 60 minutes was held back.
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  EXPECT_EQ(toUtf8(messages.entries[0].text), "DB読込みｴﾗｰ ReadSaveDB");
  // The line keeps the new minutes although the file does not have them.
  EXPECT_EQ(toUtf8(charsAt(line(5), 6, 8)), " 60");
}

// NOWYM=19985, edited by hand: the month is read once, as May 1998 whose two
// characters are "5 ". The page, the dialog and the save all follow that one
// reading, so the days go into a block of month field "5 " that the page reads
// back, and the block of 05 stays as it was.
class HandEditedMonth : public testing::DiaryOnTempFolder {
 protected:
  HandEditedMonth() {
    testing::writeSettingsFile(folder(), {.month = U"19985"});
    putLedger(1998, may);
  }
  // The map is taken by value because operator[] is not available on a const map; count is asked
  // first, so no empty entry is read. The block always has 31 days, which fits May.
  std::string blockOf(const char* monthBytes, std::map<int, std::string> days) const {
    std::string out;
    for (int d = 1; d <= 31; ++d) {
      const std::string minutes = days.count(d) ? days[d] : "   ";
      out += std::string(monthBytes) + minutes + repeated(kFullSpaceBytes, 16);
    }
    return out;
  }
  // Built by its initializer, so it is ready when the constructor body writes it to the ledger.
  const std::string may = blockOf("05", {{3, " 45"}});
};

TEST_F(HandEditedMonth, PageDialogAndSaveReadTheMonthAlike) {
  ASSERT_TRUE(startDiary(diary, folder()));
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(diary.page.caption, U"1998年 5月度");
  EXPECT_TRUE(diary.page.builtForRealMonth);
  EXPECT_TRUE(diary.page.day(31).visible);
  EXPECT_EQ(lineText(1).substr(0, 5), U" 1 金 ");  // the weekdays of May 1998
  // Day 3 shows neither the 45 minutes kept under 05 nor the label of 0503.
  EXPECT_EQ(lineText(3), U" 3 日    分     0遍 " + kEmptyNote);

  record(3, U"120", U"唱題");
  ASSERT_EQ(windows.entryForms.size(), 1u);
  // The month part is the two-character field as read, "5 ", so the blank shows up before the
  // slash.
  EXPECT_EQ(windows.entryForms[0].dateLabel, U"1998/5 /03");
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{U"素晴らしい一日でしたね。明日からも頑張ってください。"});
  std::string day3 = "5 120\x8F\xA5\x91\xE8" + repeated(kFullSpaceBytes, 14);  // 唱題
  std::string written = blockOf("5 ", {});
  // Day 3 is the third record, at byte 2 * 37 = 74, and the replacement has the same 37 bytes, so
  // the days after it keep their places.
  written.replace(2 * kRecordBytes, kRecordBytes, day3);
  // No block with month field "5 " existed, so the new one goes after the block of 05.
  EXPECT_EQ(ledgerBytes(1998), may + written);

  // The next start reads the same block back.
  RecordedMessages m;
  FakeWindows s;
  // A second diary with its own messages and windows has nothing in memory from the first, so what
  // it shows can only come from the folder.
  Diary next(m, s);
  ASSERT_TRUE(startDiary(next, folder()));
  EXPECT_EQ(dayLineText(3, next.page.day(3)), U" 3 日 120分  6000遍 唱題" + std::u32string(14, kFullSpace));
  EXPECT_TRUE(m.entries.empty());
}

}  // namespace
}  // namespace nuvelo
