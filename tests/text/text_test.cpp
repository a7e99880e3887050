#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "text/field.h"
#include "text/text.h"

namespace nuvelo {
namespace {

const std::u32string kFull = U"\u3000";

TEST(FixedTextTest, CutsAndFillsByCharactersNotBytes) {
  FixedText<4> f(U"あいうえお");
  EXPECT_EQ(f.str(), U"あいうえ");
  f = U"あ";
  EXPECT_EQ(f.str(), U"あ   ");  // half-width fill, even after a full-width character
  f = U"";
  EXPECT_EQ(f.str(), U"    ");
  EXPECT_EQ(FixedText<6>().str(), U"      ");
  EXPECT_EQ(fixedText(U"ｱｲｳ", 2), U"ｱｲ");
}

struct TrimCase {
  std::u32string in, trimmed, rtrimmed;
};
class TrimTest : public ::testing::TestWithParam<TrimCase> {};
TEST_P(TrimTest, RemovesBothBlanks) {
  EXPECT_EQ(trim(GetParam().in), GetParam().trimmed);
  EXPECT_EQ(rtrim(GetParam().in), GetParam().rtrimmed);
}
INSTANTIATE_TEST_SUITE_P(Blanks, TrimTest,
                         ::testing::Values(TrimCase{U"", U"", U""}, TrimCase{U"   ", U"", U""},
                                           TrimCase{U"\u3000\u3000\u3000", U"", U""},
                                           TrimCase{U" \u3000あ い\u3000 ", U"あ い", U" \u3000あ い"},
                                           TrimCase{U"\u3000abc", U"abc", U"\u3000abc"},
                                           // Tabs are not blanks.
                                           TrimCase{U"\tx\t", U"\tx\t", U"\tx\t"}));

TEST(BlankTextTest, SixteenFullWidthSpacesAreEmpty) {
  EXPECT_TRUE(isBlankText(std::u32string(16, U'\u3000')));
  EXPECT_TRUE(isBlankText(U" \u3000 "));
  EXPECT_FALSE(isBlankText(U"\u3000あ"));
}

TEST(CharsTest, PositionsCountFromOne) {
  const std::u32string line = U" 5 土 120分  6000遍 あいうえおかきくけこさしすせそた";
  EXPECT_EQ(charsAt(line, 1, 2), U" 5");
  EXPECT_EQ(charsAt(line, 6, 8), U"120");
  EXPECT_EQ(rightChars(line, 16), U"あいうえおかきくけこさしすせそた");
  EXPECT_EQ(leftChars(U"ab", 5), U"ab");
  EXPECT_EQ(rightChars(U"ab", 5), U"ab");
  EXPECT_EQ(charsAt(U"abc", 3, 9), U"c");
  EXPECT_EQ(charsAt(U"abc", 4, 5), U"");
  EXPECT_EQ(charsAt(U"abc", 0, 1), U"");
}

struct ValueCase {
  std::u32string text;
  double value;
};
class ValueOfTest : public ::testing::TestWithParam<ValueCase> {};
TEST_P(ValueOfTest, ReadsTheNumberAtTheStart) { EXPECT_DOUBLE_EQ(valueOf(GetParam().text), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(Texts, ValueOfTest,
                         ::testing::Values(ValueCase{U"3000", 3000}, ValueCase{U"  5", 5},
                                           ValueCase{U"\u3000\u300012", 12}, ValueCase{U"120分", 120},
                                           ValueCase{U"", 0}, ValueCase{U"   ", 0}, ValueCase{U"\u3000\u3000", 0},
                                           ValueCase{U"a12", 0}, ValueCase{U"あ12", 0}, ValueCase{U"-12.5x", -12.5},
                                           ValueCase{U"+7", 7}, ValueCase{U".5", 0.5}, ValueCase{U"1e3", 1000},
                                           ValueCase{U"1.5e", 1.5}, ValueCase{U"2e+2", 200},
                                           ValueCase{U"199812", 199812},
                                           // Blanks are skipped inside the number too.
                                           ValueCase{U" 1 2 ", 12},
                                           // Too large for a double: a defined 0, never infinity.
                                           ValueCase{U"1e999", 0}, ValueCase{U"-", 0}, ValueCase{U".", 0}));

TEST(IntegerValueOfTest, TruncatesAndSaturates) {
  EXPECT_EQ(integerValueOf(U"12.9"), 12);
  EXPECT_EQ(integerValueOf(U"-12.9"), -12);
  EXPECT_EQ(integerValueOf(U"1e30"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(integerValueOf(U"-1e30"), std::numeric_limits<std::int64_t>::min());
}

struct NumberCase {
  std::u32string text;
  bool number;
};
class ReadsAsNumberTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(ReadsAsNumberTest, Decides) {
  EXPECT_EQ(readsAsNumber(GetParam().text), GetParam().number) << toUtf8(GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Texts, ReadsAsNumberTest,
                         ::testing::Values(NumberCase{U"199812", true}, NumberCase{U"  199812  ", true},
                                           NumberCase{U"\u3000199812\u3000", true}, NumberCase{U"-3", true},
                                           NumberCase{U"+3", true}, NumberCase{U"1.5", true}, NumberCase{U"1e5", true},
                                           NumberCase{U".5", true}, NumberCase{U"5.", true}, NumberCase{U"", false},
                                           NumberCase{U"      ", false}, NumberCase{U"abcdef", false},
                                           NumberCase{U"1998ab", false}, NumberCase{U"19 98", false},
                                           NumberCase{U"1e", false}, NumberCase{U"+", false}, NumberCase{U".", false},
                                           NumberCase{U"１９９８", false}, NumberCase{U"0x10", false}));

struct FormatCase {
  std::int64_t n;
  std::u32string decimal, pad2, pad4, grouped;
};
class NumberPatternTest : public ::testing::TestWithParam<FormatCase> {};
TEST_P(NumberPatternTest, Formats) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(decimalText(c.n), c.decimal);
  EXPECT_EQ(zeroPadded(c.n, 2), c.pad2);
  EXPECT_EQ(zeroPadded(c.n, 4), c.pad4);
  EXPECT_EQ(groupedText(c.n), c.grouped);
}
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberPatternTest,
    ::testing::Values(FormatCase{0, U"0", U"00", U"0000", U"0"}, FormatCase{3, U"3", U"03", U"0003", U"3"},
                      FormatCase{12, U"12", U"12", U"0012", U"12"}, FormatCase{999, U"999", U"999", U"0999", U"999"},
                      FormatCase{1000, U"1000", U"1000", U"1000", U"1,000"},
                      FormatCase{1998, U"1998", U"1998", U"1998", U"1,998"},
                      FormatCase{123456, U"123456", U"123456", U"123456", U"123,456"},
                      FormatCase{1234567, U"1234567", U"1234567", U"1234567", U"1,234,567"},
                      FormatCase{-5, U"-5", U"-05", U"-0005", U"-5"},
                      FormatCase{-1234, U"-1234", U"-1234", U"-1234", U"-1,234"},
                      FormatCase{std::numeric_limits<std::int64_t>::min(), U"-9223372036854775808",
                                 U"-9223372036854775808", U"-9223372036854775808", U"-9,223,372,036,854,775,808"},
                      FormatCase{std::numeric_limits<std::int64_t>::max(), U"9223372036854775807",
                                 U"9223372036854775807", U"9223372036854775807", U"9,223,372,036,854,775,807"}));

TEST(AllHalfWidthDigitsTest, TextAsTyped) {
  EXPECT_TRUE(allHalfWidthDigits(U"0123456789"));
  EXPECT_TRUE(allHalfWidthDigits(U""));
  EXPECT_FALSE(allHalfWidthDigits(U" 12"));
  EXPECT_FALSE(allHalfWidthDigits(U"１２"));
  EXPECT_FALSE(allHalfWidthDigits(U"-1"));
}

TEST(Utf8Test, RoundTripsAndReplacesBrokenBytes) {
  const std::u32string t = U"あ～\u3000ｱa";
  EXPECT_EQ(fromUtf8(toUtf8(t)), t);
  EXPECT_EQ(fromUtf8("\xE3\x81"), U"\uFFFD\uFFFD");
  EXPECT_EQ(fromUtf8("a\xFF"), U"a\uFFFD");
}

// The two fixed-width forms: numbers right-aligned, notes filled with full-width spaces.
TEST(FieldTest, RightAlignsTrimmedText) {
  EXPECT_EQ(rightAligned(U" \u300012 ", 32), std::u32string(30, U' ') + U"12");
  EXPECT_EQ(rightAligned(U"", 30), std::u32string(30, U' '));
  EXPECT_EQ(rightAligned(U" 5 ", 3), U"  5");
  EXPECT_EQ(rightAligned(U"120", 3), U"120");
  EXPECT_EQ(rightAligned(U"   ", 3), U"   ");
  EXPECT_EQ(rightAligned(U"1234", 3), U"234");  // the last N characters
}

TEST(FieldTest, FillsWithFullWidthSpaces) {
  EXPECT_EQ(fullWidthFilled(U" あ \u3000", 32), U" あ" + std::u32string(30, U'\u3000'));
  EXPECT_EQ(fullWidthFilled(U"あいうえ", 12), U"あいうえ" + std::u32string(8, U'\u3000'));
  EXPECT_EQ(fullWidthFilled(U"あいうえおかきくけこさしすせそたち", 16), U"あいうえおかきくけこさしすせそた");
  EXPECT_EQ(fullWidthFilled(U"", 16), std::u32string(16, U'\u3000'));
  // A 32-character note field: the half-width fill is trimmed, then full-width fill.
  EXPECT_EQ(fullWidthFilled(U"ab" + std::u32string(30, U' '), 4), U"ab\u3000\u3000");
}

}  // namespace
}  // namespace nuvelo
