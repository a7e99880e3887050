/*
 * Covers both directions of the entry dialog: what it accepts and what it shows when opened.
 * checkDayEntry takes the typed minutes and note and either returns them padded to their stored
 * widths or sends one warning and returns nothing. entryFormFor goes the other way and turns a
 * stored day into trimmed text with a date label. The cases are tables of typed and expected text,
 * grouped by minutes, note and the order in which the checks run.
 */
#include "diary/day_entry.h"

#include <gtest/gtest.h>

#include "support/recorded_messages.h"
#include "text/text.h"

namespace nuvelo {
namespace {

// A stored note always has 16 characters, so an empty one is 16 full-width spaces and not an empty
// string.
const std::u32string kEmptyNote(16, kFullSpace);
std::u32string filled(std::u32string_view note) {
  std::u32string n(note);
  // Pads a short note to the stored width, so あい becomes two characters and 14 full-width spaces.
  // A longer note would be cut, so pass at most 16 characters.
  n.resize(16, kFullSpace);
  return n;
}

// One input and its outcome. When warning is set, the two stored fields are not compared and stay
// empty.
struct EntryCase {
  const char* name;
  std::u32string minutes;   // as typed
  std::u32string note;      // as typed
  const char32_t* warning;  // nullptr: accepted
  std::u32string storedMinutes;
  std::u32string storedNote;
};

// Lets the test framework print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const EntryCase& c) { return os << c.name; }

// The framework builds a new fixture for each case, so messages starts empty and the count of one
// warning cannot include another case's.
class EntryChecks : public ::testing::TestWithParam<EntryCase> {
 protected:
  RecordedMessages messages;
};

TEST_P(EntryChecks, WarnsOrHandsBackTheEntry) {
  const EntryCase& c = GetParam();
  const std::optional<DayEntry> entry = checkDayEntry(c.minutes, c.note, messages);
  if (c.warning) {
    // A refused entry hands back nothing; the dialog stays open.
    EXPECT_FALSE(entry.has_value());
    // Exactly one warning, even when both fields are wrong: the first failed check ends the
    // checking.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.entries[0].title, U"Nuvelo 3.1.0");
    // Compared as UTF-8 so that a failure prints readable text and not a row of code points.
    EXPECT_EQ(toUtf8(messages.entries[0].text), toUtf8(c.warning));
  } else {
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(toUtf8(entry->minutes), toUtf8(c.storedMinutes));
    EXPECT_EQ(toUtf8(entry->note), toUtf8(c.storedNote));
  }
}

// Exactly the longest note allowed; one more character is refused.
const std::u32string kSixteen = U"あいうえおかきくけこさしすせそた";

// The range is judged on the numeric value and the form after it. 1e3 is 1000 and gets the range
// warning, while 1e2 is 100, within range, and is refused only because it is not plain digits. The
// same holds for +5 and -0. Blank input is accepted and stored as three spaces, yet a space next
// to a digit is not. Short numbers are padded on the left, and typed zeros are kept.
INSTANTIATE_TEST_SUITE_P(Minutes, EntryChecks,
                         ::testing::Values(EntryCase{"zero", U"0", U"", nullptr, U"  0", kEmptyNote},
                                           EntryCase{"largest", U"999", U"", nullptr, U"999", kEmptyNote},
                                           EntryCase{"leading_zeros_kept", U"005", U"", nullptr, U"005", kEmptyNote},
                                           EntryCase{"empty_inputs", U"", U"", nullptr, U"   ", kEmptyNote},
                                           EntryCase{"blank_minutes", U"  ", U"", nullptr, U"   ", kEmptyNote},
                                           EntryCase{"negative", U"-5", U"", kMinutesRange, U"", U""},
                                           EntryCase{"exponent_above_range", U"1e3", U"", kMinutesRange, U"", U""},
                                           EntryCase{"decimal_point", U"1.5", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"leading_point", U".5", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"plus_sign", U"+5", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"minus_zero", U"-0", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"exponent_in_range", U"1e2", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"leading_space", U" 5", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"trailing_space", U"5 ", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"letter_after_digits", U"12a", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"bare_exponent", U"1e", U"", kMinutesInvalid, U"", U""},
                                           EntryCase{"full_width_digits", U"１２", U"", kMinutesInvalid, U"", U""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The length counts characters, not width: ｶﾞﾝﾊﾞﾚ is six, because each voicing mark stands alone.
// Full-width spaces at the front are part of the note, while those at the end merge with the
// padding. Capital letters pass although they are half-width; small letters, digits and the
// half-width space do not.
INSTANTIATE_TEST_SUITE_P(
    Note, EntryChecks,
    ::testing::Values(EntryCase{"sixteen_full_width", U"", kSixteen, nullptr, U"   ", kSixteen},
                      EntryCase{"seventeen_characters", U"", kSixteen + U"ち", kNoteTooLong, U"", U""},
                      EntryCase{"half_width_space", U"", U"あい うえ", kNoteNotFullWidth, U"", U""},
                      EntryCase{"half_width_digit", U"", U"あ1", kNoteNotFullWidth, U"", U""},
                      EntryCase{"lower_case_letter", U"", U"aあ", kNoteNotFullWidth, U"", U""},
                      EntryCase{"exclamation_mark", U"", U"やった!", kNoteNotFullWidth, U"", U""},
                      EntryCase{"outside_code_page", U"", U"あ😀", kNoteNotFullWidth, U"", U""},
                      EntryCase{"upper_case_accepted", U"", U"ABCあ", nullptr, U"   ", filled(U"ABCあ")},
                      EntryCase{"half_width_katakana_accepted", U"", U"ｶﾞﾝﾊﾞﾚ", nullptr, U"   ", filled(U"ｶﾞﾝﾊﾞﾚ")},
                      EntryCase{"leading_full_width_space_kept", U"", U"　あい", nullptr, U"   ", filled(U"　あい")},
                      EntryCase{"trailing_blanks_dropped", U"", U"あい　", nullptr, U"   ", filled(U"あい")},
                      EntryCase{"all_full_width_spaces", U"", U"　　　", nullptr, U"   ", kEmptyNote},
                      EntryCase{"both_with_note", U"120", U"唱題", nullptr, U"120", filled(U"唱題")}),
    [](const auto& info) { return std::string(info.param.name); });

// These inputs break two rules at once, so the warning shows which check runs first: minutes
// before note, and within the note its length before its characters. The last note has 17 small
// letters and would fail both note checks.
INSTANTIATE_TEST_SUITE_P(
    Order, EntryChecks,
    ::testing::Values(EntryCase{"both_wrong_gives_minutes_warning", U"12a", U"abc", kMinutesInvalid, U"", U""},
                      EntryCase{"range_before_note", U"-5", U"abc", kMinutesRange, U"", U""},
                      EntryCase{"length_before_characters", U"", U"abcdefghijklmnopq", kNoteTooLong, U"", U""}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused code ranges of the note, at their edges.
TEST(NoteCharacters, RefusedRangesEndWhereTheyShould) {
  struct Case {
    char32_t c;
    bool accepted;
  };
  // Samples sit on both sides of each boundary: @ is 64 and refused, A is 65 and accepted, Z is 90
  // and accepted, [ is 91 and refused.
  const Case cases[] = {
      {U'\0', false}, {U'\t', false}, {U' ', false}, {U'0', false}, {U'@', false},                    // 0-64
      {U'A', true},   {U'Z', true},                                                                   // 65-90
      {U'[', false},  {U'`', false},  {U'a', false}, {U'z', false}, {U'~', false}, {U'\x7F', false},  // 91-127
      {U'｡', true},   {U'ｱ', true},   {U'ﾟ', true},                                 // single bytes above 127
      {U'　', true},  {U'あ', true},  {U'漢', true}, {U'Ａ', true}, {U'１', true},  // double bytes
  };
  // Some of these characters cannot be printed, so a failure names the code in hexadecimal.
  for (const Case& c : cases)
    EXPECT_EQ(noteCharacterAccepted(c.c), c.accepted) << "U+" << std::hex << static_cast<unsigned>(c.c);
}

// The first fields are the day as stored, with padding; the last three are the texts the dialog
// should open with.
struct LoadCase {
  const char* name;
  std::u32string yearMonth;
  int day;
  std::u32string minutes, note;
  std::u32string dateLabel, shownMinutes, shownNote;
};

class EntryLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(EntryLoad, ShowsTheLineTrimmed) {
  const LoadCase& c = GetParam();
  PageDay day;
  day.written = true;
  day.minutes = c.minutes;
  day.note = c.note;
  // value() throws if the year and month text is not accepted, so a bad case fails here and not in
  // the comparisons.
  const EntryForm f = entryFormFor(YearMonth::fromSetting(c.yearMonth).value(), c.day, day, LabelRule::BecomesNote);
  EXPECT_EQ(toUtf8(f.dateLabel), toUtf8(c.dateLabel));
  EXPECT_EQ(toUtf8(f.minutes), toUtf8(c.shownMinutes));
  EXPECT_EQ(toUtf8(f.note), toUtf8(c.shownNote));
}

// Padding goes on both sides: "  5" opens as 5, and a note's leading full-width space is dropped
// for display although checkDayEntry would store it. The day gets a leading zero in the label, but
// a one-digit month is filled with a blank behind it, as in 1998/5 /03.
INSTANTIATE_TEST_SUITE_P(
    Days, EntryLoad,
    ::testing::Values(LoadCase{"single_digit_day", U"199812", 5, U"  5", filled(U"あい"), U"1998/12/05", U"5", U"あい"},
                      LoadCase{"two_digit_day", U"200003", 31, U"120", filled(U"　あ"), U"2000/03/31", U"120", U"あ"},
                      LoadCase{"nothing_recorded", U"199901", 1, U"   ", kEmptyNote, U"1999/01/01", U"", U""},
                      // A hand-edited month shows as its days are kept.
                      LoadCase{"month_of_one_digit", U"19985", 3, U"   ", kEmptyNote, U"1998/5 /03", U"", U""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelo
