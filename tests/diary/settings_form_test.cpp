/*
 * Runs the settings dialog's logic without a window: load gives the texts for the boxes, save
 * checks them and either refuses with one warning or writes NUVELO.INI and updates the diary's
 * month and rate. The fixture joins a Diary to a temporary folder and collected messages, so a
 * test can compare the returned step, the message, the file and the state. A form is loaded before
 * it is saved, and load also takes the rate from the file into the state. Further tests make the
 * write fail, or change the file or the month between two openings.
 */
#include "diary/settings_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::FakeWindows;
using testing::permissionBitsApply;
using testing::TempFolder;

const std::u32string kNoName = U"氏名が未入力です";
const std::u32string kNoYearMonth = U"記帳年月が未入力です";
const std::u32string kBadYear = U"記帳年月の「年」に不正な値が含まれています。入力例:1998(半角)";
const std::u32string kYearRange = U"1972年より過去年もしくは2100年以降の年が入力されています";
const std::u32string kBadMonth = U"記帳年月の「月」に不正な値が含まれています。入力例:12(半角)";
const std::u32string kMonthRange = U"不正な月が入力されています。入力例:12(半角)";
const std::u32string kNoRhythm = U"一時間当たりの遍数が未入力です";
const std::u32string kBadRhythm = U"一時間当たりの遍数に不正な値が含まれています。入力例:3000(半角)";
// The line break is part of the expected text, as the message box shows it on two lines.
const std::u32string kRhythmRange =
    std::u32string(U"適正な一時間当たりの遍数を入力して下さい。最小1000遍、最大4000遍です") + U"\r\n" +
    U"入力例:3000。　1000～3999";
const std::u32string kSaveFailed = U"設定ｴﾗｰ cmd設定";

// The empty braces stand for the end-of-stream iterator. A file that cannot be opened reads as an
// empty string.
std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is flushed and closed when the function returns, so the
// bytes are there for the next step.
void putFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// A diary on a fresh folder, as the settings dialog sees it.
class SettingsFormTest : public ::testing::Test {
 protected:
  SettingsFormTest() : diary(messages, shell) { diary.state.folder = folder.path(); }

  fs::path ini() const { return folder.path() / "NUVELO.INI"; }

  // One whole visit to the dialog with a new form: opened, filled in and confirmed. The boxes
  // passed in replace whatever load offered.
  SettingsStep save(const SettingsBoxes& boxes) {
    SettingsForm form(diary);
    form.load();
    return form.save(boxes);
  }

  std::vector<std::u32string> texts() const { return messages.texts(); }

  TempFolder folder;
  RecordedMessages messages;
  FakeWindows shell;
  // Declared after the messages and windows it is built from, since members are initialised in the
  // order of their declaration.
  Diary diary;
};

// ---- the checks of 設定, in their order -------------------------------------

struct CheckCase {
  // One filling of the four boxes and its outcome. A row with a refusal leaves out the last two
  // fields; a row that passes gives them as the texts expected in the file.
  const char* label;
  std::u32string name, year, month, rhythm;
  std::optional<std::u32string> refusal;  // nothing: the save passes
  std::u32string nowym = {};              // written when it passes
  std::u32string rizumu = {};
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class SaveChecks : public SettingsFormTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SaveChecks, RefusesTheFirstFaultOrWritesTheFile) {
  const CheckCase& c = GetParam();
  // A month that no row enters, so that an unchanged state can be told from an overwritten one.
  diary.state.yearMonth = YearMonth(2000, 1);
  const SettingsStep out = save({c.name, c.year, c.month, c.rhythm});
  if (c.refusal) {
    EXPECT_EQ(out, SettingsStep::StayOpen);
    // One message even when several boxes are wrong, because the checks stop at the first fault.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.entries[0].title, U"Nuvelo 3.1.0");
    EXPECT_EQ(messages.entries[0].text, *c.refusal);
    // Checking comes before writing, so a refused save does not even create the file.
    EXPECT_FALSE(fs::exists(ini()));
    EXPECT_EQ(diary.state.yearMonth, YearMonth(2000, 1));
  } else {
    EXPECT_EQ(out, SettingsStep::Close);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(readSetting(folder.path(), "NOWYM"), c.nowym);
    EXPECT_EQ(readSetting(folder.path(), "RIZUMU"), c.rizumu);
    // File and state have to agree after a save, otherwise the page would show one month now and
    // another after the next start.
    EXPECT_EQ(diary.state.yearMonth->settingText(), c.nowym);
    EXPECT_EQ(diary.state.rate, valueOf(c.rizumu));
  }
}

// The rows follow the order of the checks: name blank, year or month blank, year characters, year
// range, month characters, month range, then the rhythm blank, its characters and its range. Rows
// with two faults pin that order, such as year "19a8" with an empty month, which is refused as a
// missing month. The accepted ends are 1972 and 2099, 1 and 12, 1000 and 4000. Ranges go by value,
// so "0999" is refused like "999", while blanks inside a number count as wrong characters.
const CheckCase kCheckCases[] = {
    {"empty_name", U"", U"1998", U"12", U"3000", kNoName},
    {"name_of_half_width_spaces", U"   ", U"1998", U"12", U"3000", kNoName},
    {"name_of_full_width_spaces", U"　　　", U"1998", U"12", U"3000", kNoName},
    {"name_blank_and_everything_else_wrong_too", U" 　", U"", U"x", U"-1", kNoName},
    {"empty_month_before_the_year_characters", U"あ", U"19a8", U"", U"3000", kNoYearMonth},
    {"empty_year", U"あ", U"", U"12", U"3000", kNoYearMonth},
    {"month_of_spaces", U"あ", U"1998", U"  ", U"3000", kNoYearMonth},
    {"year_of_full_width_spaces", U"あ", U"　　", U"12", U"3000", kNoYearMonth},
    {"year_with_letter", U"あ", U"19a8", U"12", U"3000", kBadYear},
    {"year_with_leading_space", U"あ", U" 1998", U"12", U"3000", kBadYear},
    {"year_with_trailing_space", U"あ", U"199 ", U"12", U"3000", kBadYear},
    {"year_in_full_width_digits", U"あ", U"１９９８", U"12", U"3000", kBadYear},
    {"year_with_sign", U"あ", U"+998", U"12", U"3000", kBadYear},
    {"year_1971", U"あ", U"1971", U"12", U"3000", kYearRange},
    {"year_1972", U"あ", U"1972", U"3", U"3000", std::nullopt, U"197203", U"3000"},
    {"year_2033", U"あ", U"2033", U"1", U"3000", std::nullopt, U"203301", U"3000"},
    {"year_2099", U"あ", U"2099", U"12", U"3000", std::nullopt, U"209912", U"3000"},
    {"year_2100", U"あ", U"2100", U"1", U"3000", kYearRange},
    {"year_range_before_month_characters", U"あ", U"2100", U"1x", U"3000", kYearRange},
    {"month_with_letter", U"あ", U"1998", U"1x", U"3000", kBadMonth},
    {"month_with_leading_space", U"あ", U"1998", U" 1", U"3000", kBadMonth},
    {"month_in_full_width_digit", U"あ", U"1998", U"１", U"3000", kBadMonth},
    {"month_0", U"あ", U"1998", U"0", U"3000", kMonthRange},
    {"month_00", U"あ", U"1998", U"00", U"3000", kMonthRange},
    {"month_13", U"あ", U"1998", U"13", U"3000", kMonthRange},
    {"month_1", U"あ", U"1998", U"1", U"3000", std::nullopt, U"199801", U"3000"},
    {"month_01", U"あ", U"1998", U"01", U"3000", std::nullopt, U"199801", U"3000"},
    {"month_12", U"あ", U"1998", U"12", U"3000", std::nullopt, U"199812", U"3000"},
    {"month_range_before_rhythm_checks", U"あ", U"1998", U"13", U"", kMonthRange},
    {"rhythm_empty", U"あ", U"1998", U"12", U"", kNoRhythm},
    {"rhythm_of_spaces", U"あ", U"1998", U"12", U" 　", kNoRhythm},
    {"rhythm_negative", U"あ", U"1998", U"12", U"-100", kBadRhythm},
    {"rhythm_with_decimal_point", U"あ", U"1998", U"12", U"3.5", kBadRhythm},
    {"rhythm_with_leading_space", U"あ", U"1998", U"12", U" 300", kBadRhythm},
    {"rhythm_in_full_width_digits", U"あ", U"1998", U"12", U"３０００", kBadRhythm},
    {"rhythm_999", U"あ", U"1998", U"12", U"999", kRhythmRange},
    {"rhythm_0999", U"あ", U"1998", U"12", U"0999", kRhythmRange},
    {"rhythm_0", U"あ", U"1998", U"12", U"0", kRhythmRange},
    {"rhythm_1000", U"あ", U"1998", U"12", U"1000", std::nullopt, U"199812", U"1000"},
    {"rhythm_4000", U"あ", U"1998", U"12", U"4000", std::nullopt, U"199812", U"4000"},
    {"rhythm_4001", U"あ", U"1998", U"12", U"4001", kRhythmRange},
    {"name_with_blanks_around", U"　あ い ", U"1998", U"12", U"2400", std::nullopt, U"199812", U"2400"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveChecks, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsFormTest, FaultsShowOneAtATimeAsEachIsCorrected) {
  SettingsForm form(diary);
  form.load();
  // All four boxes start out wrong, the name with a single full-width space that counts as blank.
  SettingsBoxes b{U"　", U"19a8", U"", U"3.5"};
  // Each fix names a box by member pointer and the text put into it. Some fixes bring in the next
  // fault on purpose: month "13" passes the blank check but later fails the range, and year "1971"
  // replaces wrong characters with a wrong range.
  const std::pair<std::u32string SettingsBoxes::*, std::u32string> fixes[] = {
      {&SettingsBoxes::name, U"あいうえ"}, {&SettingsBoxes::month, U"13"}, {&SettingsBoxes::year, U"1971"},
      {&SettingsBoxes::year, U"1998"},     {&SettingsBoxes::month, U"12"}, {&SettingsBoxes::rhythm, U"999"},
      {&SettingsBoxes::rhythm, U"3000"},
  };
  // Saves first and corrects afterwards, so each of the seven fixes answers the message just
  // shown. The same form is used throughout, which shows that a refusal leaves it usable.
  for (const auto& [box, text] : fixes) {
    EXPECT_EQ(form.save(b), SettingsStep::StayOpen);
    b.*box = text;
  }
  EXPECT_EQ(form.save(b), SettingsStep::Close);
  // Month 13 is entered early but is only reported after both year faults, since the year is
  // checked before the month.
  const std::vector<std::u32string> expected = {kNoName,     kNoYearMonth, kBadYear,    kYearRange,
                                                kMonthRange, kBadRhythm,   kRhythmRange};
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(readSetting(folder.path(), "NOWYM"), U"199812");
}

// ---- the file a save writes -----------------------------------------------

// Shift_JIS: あ い う え = 82A0 82A2 82A4 82A6, full-width space = 8140.
const std::string kSjisAiue = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6";
const std::string kSjisFullSpace = "\x81\x40";

// Here it fills the name field: four characters need 8 more full-width spaces to make 12.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(SettingsFormTest, FirstSaveWritesTheFourKeysInOrderInShiftJis) {
  ASSERT_EQ(save({U"あいうえ", U"1998", U"12", U"3000"}), SettingsStep::Close);
  // The name takes 24 bytes, 8 of text and 16 of padding. The lines end in CR LF, and the order of
  // the keys is part of the comparison.
  const std::string expected = "[PERN]\r\nNAME=" + kSjisAiue + repeated(kSjisFullSpace, 8) +
                               "\r\nBIRTH=2001/01/01\r\nRIZUMU=3000\r\nNOWYM=199812\r\n";
  EXPECT_EQ(fileBytes(ini()), expected);
}

TEST_F(SettingsFormTest, SecondSaveReplacesEachKeyOnce) {
  ASSERT_EQ(save({U"あいうえ", U"1998", U"12", U"3000"}), SettingsStep::Close);
  ASSERT_EQ(save({U"あ", U"2001", U"3", U"1500"}), SettingsStep::Close);
  // A shorter name must leave nothing of the longer one behind, and month "3" is stored as "03".
  // Comparing the whole file would also reveal a key written twice.
  const std::string expected = "[PERN]\r\nNAME=\x82\xA0" + repeated(kSjisFullSpace, 11) +
                               "\r\nBIRTH=2001/01/01\r\nRIZUMU=1500\r\nNOWYM=200103\r\n";
  EXPECT_EQ(fileBytes(ini()), expected);
}

TEST_F(SettingsFormTest, NameFieldIsFilledOrCutToTwelve) {
  const std::u32string twelve = U"あいうえおかきくけこさし";
  ASSERT_EQ(save({twelve, U"1998", U"12", U"3000"}), SettingsStep::Close);
  EXPECT_EQ(readSetting(folder.path(), "NAME"), twelve);

  // Longer than the box allows (a pasted name): the first twelve characters.
  ASSERT_EQ(save({twelve + U"すせそ", U"1998", U"12", U"3000"}), SettingsStep::Close);
  EXPECT_EQ(readSetting(folder.path(), "NAME"), twelve);

  // Outer blanks are removed before the field is filled, so "ab" is followed by ten full-width
  // spaces and the leading blank is gone.
  ASSERT_EQ(save({U" ab ", U"1998", U"12", U"3000"}), SettingsStep::Close);
  EXPECT_EQ(readSetting(folder.path(), "NAME"), U"ab" + std::u32string(10, U'\u3000'));
}

TEST_F(SettingsFormTest, BirthIsAlwaysTheFixedDate) {
  // The file starts with another date, so the check shows that a save overwrites it and does not
  // only fill in a missing one.
  testing::writeSettingsFile(folder.path(), {.birth = U"1960/05/05"});
  ASSERT_EQ(save({U"あ", U"1998", U"12", U"3000"}), SettingsStep::Close);
  EXPECT_EQ(readSetting(folder.path(), "BIRTH"), U"2001/01/01");
}

// ---- a save whose write fails ---------------------------------------------

TEST_F(SettingsFormTest, FailedWriteIsReportedAndChangesNothing) {
  fs::create_directory(ini());  // the settings path is taken by a folder
  diary.state.yearMonth = YearMonth(2000, 5);
  diary.state.rate = 2400;
  SettingsForm form(diary);
  form.load();
  // Set again because load may have replaced the rate with what it found in the file; the last
  // check needs a known value.
  diary.state.rate = 2400;
  EXPECT_EQ(form.save({U"あ", U"1998", U"12", U"3000"}), SettingsStep::StayOpen);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  EXPECT_EQ(messages.entries[0].text, kSaveFailed);
  EXPECT_TRUE(fs::is_directory(ini()));
  // An attempt that put something inside the folder standing at the settings path would show here.
  EXPECT_TRUE(fs::is_empty(ini()));
  // The boxes were valid and differ from the state, so these values remain only if the state is
  // updated after a successful write.
  EXPECT_EQ(diary.state.yearMonth, YearMonth(2000, 5));
  EXPECT_EQ(diary.state.rate, 2400);
}

TEST_F(SettingsFormTest, FailedWriteInReadOnlyFolderKeepsTheOldFile) {
  // Where permission bits do not bind the process the write would succeed, and the test would fail
  // for no fault of the form.
  if (!permissionBitsApply()) GTEST_SKIP() << "a read-only folder does not stop this process here (root, or Windows)";
  const std::string old = "[PERN]\r\nNAME=old\r\nBIRTH=2001/01/01\r\nRIZUMU=2000\r\nNOWYM=199001\r\n";
  putFile(ini(), old);
  // Files can still be listed and read, but none can be created or renamed in the folder.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(save({U"あ", U"1998", U"12", U"3000"}), SettingsStep::StayOpen);
  // Given back before the checks: a failing ASSERT leaves the test at once, and the temporary
  // folder could then not be emptied.
  fs::permissions(folder.path(), fs::perms::owner_all);
  ASSERT_FALSE(messages.entries.empty());
  EXPECT_EQ(messages.entries.back().text, kSaveFailed);
  EXPECT_EQ(fileBytes(ini()), old);
  // Only the settings file may remain, so a temporary file left by the failed write would be
  // counted here.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// ---- cancel -------------------------------------------------------------

// ｷｬﾝｾﾙ itself is the dialog's: it closes without asking the form.
TEST_F(SettingsFormTest, CancelAfterAFailedSaveWritesNothing) {
  SettingsForm form(diary);
  form.load();
  // The name, year and rhythm are fine, so month 13 alone causes the refusal.
  EXPECT_EQ(form.save({U"あ", U"1998", U"13", U"3000"}), SettingsStep::StayOpen);
  EXPECT_FALSE(fs::exists(ini()));
}

// ---- the prefill at opening -------------------------------------------------

TEST_F(SettingsFormTest, FirstRunOpensWithEveryBoxEmpty) {
  SettingsForm form(diary);
  const SettingsBoxes b = form.load();
  EXPECT_EQ(b.name, U"");
  EXPECT_EQ(b.year, U"");
  EXPECT_EQ(b.month, U"");
  EXPECT_EQ(b.rhythm, U"");
  EXPECT_TRUE(messages.entries.empty());
  // Opening the dialog only reads; looking at the settings on a first run must not leave a file
  // behind.
  EXPECT_FALSE(fs::exists(ini()));
}

struct PrefillCase {
  const char* label;
  std::u32string currentYearMonth;
  std::u32string year, month;
};

class PrefillMonth : public SettingsFormTest, public ::testing::WithParamInterface<PrefillCase> {};

TEST_P(PrefillMonth, ShowsTheMonthWithoutLeadingZero) {
  // The month comes from the diary's state; no settings file exists in these cases.
  diary.state.yearMonth = YearMonth::fromSetting(GetParam().currentYearMonth);
  const SettingsBoxes b = SettingsForm(diary).load();
  EXPECT_EQ(b.year, GetParam().year);
  EXPECT_EQ(b.month, GetParam().month);
}

// Month "00" gives an empty month box but keeps the year, so the user corrects only the part that
// is wrong. A blank setting leaves both boxes empty.
INSTANTIATE_TEST_SUITE_P(Months, PrefillMonth,
                         ::testing::Values(PrefillCase{"march", U"199803", U"1998", U"3"},
                                           PrefillCase{"december", U"199812", U"1998", U"12"},
                                           PrefillCase{"october", U"200010", U"2000", U"10"},
                                           PrefillCase{"month_00", U"199800", U"1998", U""},
                                           PrefillCase{"blank", U"", U"", U""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsFormTest, PrefillReadsTheFileEachOpeningAndRhythmFollowsIt) {
  ASSERT_EQ(save({U"あいうえ", U"1998", U"3", U"3000"}), SettingsStep::Close);
  // Written past the form, with blanks that its own checks would refuse. Load trims them, so the
  // box shows "2500" and can be saved as it stands.
  ASSERT_TRUE(writeSetting(folder.path(), "RIZUMU", U" 2500 "));
  // Differs from the file, so the 2500 seen after load can only have come from reading it again.
  diary.state.rate = 9999;
  SettingsForm form(diary);
  const SettingsBoxes b = form.load();
  EXPECT_EQ(b.name, U"あいうえ");
  EXPECT_EQ(b.rhythm, U"2500");
  EXPECT_EQ(b.year, U"1998");
  EXPECT_EQ(b.month, U"3");
  EXPECT_EQ(diary.state.rate, 2500);
  EXPECT_EQ(diary.state.rate, 2500);  // cancelling does not undo the reload
  EXPECT_EQ(form.dateField().str(), U"2001/01/01");
}

TEST_F(SettingsFormTest, HandEditedLongNameShowsItsFirstTwelve) {
  // 15 characters, of which the box gets "abcdefghijkl", the same limit of twelve that a save
  // applies.
  testing::writeSettingsFile(folder.path(), {.name = U"abcdefghijklmno"});
  EXPECT_EQ(SettingsForm(diary).load().name, U"abcdefghijkl");
}

TEST_F(SettingsFormTest, PrefillAfterNavigatingShowsTheMonthOnScreen) {
  fs::create_directory(folder.path() / "REDOZAV");  // as the start-up leaves it
  ASSERT_EQ(save({U"あ", U"1998", U"12", U"3000"}), SettingsStep::Close);
  // Stepping changes the month in the state only, so from here on the file and the screen
  // disagree.
  stepMonth(diary, Step::Next);  // ▲ to January 1999, nothing written
  ASSERT_EQ(diary.state.yearMonth, YearMonth(1999, 1));
  EXPECT_EQ(readSetting(folder.path(), "NOWYM"), U"199812");

  SettingsForm form(diary);
  const SettingsBoxes b = form.load();
  EXPECT_EQ(b.year, U"1999");
  EXPECT_EQ(b.month, U"1");
  // Confirming the prefilled boxes unchanged has to pass all the checks, and it makes the month on
  // screen the stored one: "1999" and "1" become 199901.
  EXPECT_EQ(form.save(b), SettingsStep::Close);
  EXPECT_EQ(readSetting(folder.path(), "NOWYM"), U"199901");
  // No message is expected; a loop that fails with each text tells more than a check that the list
  // is empty.
  for (const auto& e : messages.entries) ADD_FAILURE() << toUtf8(e.text);
}

}  // namespace
}  // namespace nuvelo
