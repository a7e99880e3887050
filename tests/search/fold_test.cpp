// The folding rules of the note search: which spellings read as one.

#include "search/fold.h"

#include <gtest/gtest.h>

#include "support/u32_printer.h"
#include "text/text.h"

namespace nuvelo {
namespace {

struct FoldCase {
  const char* name;
  std::u32string a, b;
  bool same;
};

const FoldCase kFoldCases[] = {
    // Width of Latin letters and digits, and the case of Latin letters.
    {"FullWidthLetters", U"ＡＢＣｘｙｚ", U"ABCxyz", true},
    {"Case", U"Nuvelo", U"nUVELO", true},
    {"FullWidthCase", U"Ａｂ", U"aB", true},
    {"Digits", U"０１２３４５６７８９", U"0123456789", true},
    {"FullWidthSigns", U"！？（）", U"!?()", true},
    {"Spaces", U"朝　夕", U"朝 夕", true},
    {"OtherDigitsStay", U"①", U"1", false},
    {"GreekCaseStays", U"Α", U"α", false},
    // Half-width katakana.
    {"Katakana", U"ｶﾅ", U"カナ", true},
    {"SmallKanaAndLongMark", U"ｼｬｯｰ", U"シャッー", true},
    {"KanaSigns", U"｢ｱ｣､ｲ｡･", U"「ア」、イ。・", true},
    {"Voiced", U"ｶﾞｷﾞｸﾞｹﾞｺﾞ", U"ガギグゲゴ", true},
    {"VoicedAfterTheSmallTsu", U"ﾁﾞﾂﾞﾃﾞﾄﾞ", U"ヂヅデド", true},
    {"VoicedH", U"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", U"バビブベボ", true},
    {"SemiVoiced", U"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", U"パピプペポ", true},
    {"VoicedU", U"ｳﾞ", U"ヴ", true},
    {"VoicedW", U"ﾜﾞｦﾞ", U"ヷヺ", true},
    {"FullWidthSpacingMark", U"カ゛ハ゜", U"ガパ", true},
    {"CombiningMark", U"カ\u3099ハ\u309A", U"ガパ", true},
    {"HiraganaWithMark", U"か゛う゛", U"がゔ", true},
    {"VoicedIsNotPlain", U"ｶ", U"ガ", false},
    {"SemiVoicedIsNotVoiced", U"ﾊﾟ", U"バ", false},
    {"HiraganaIsNotKatakana", U"かな", U"カナ", false},
    // A mark with no kana that takes it stays a mark of its own.
    {"MarkOnAVoicedKana", U"ヂ゛", U"ッ", false},
    {"MarkOnAnUnvoiceableKana", U"ｱﾞ", U"ア゛", true},
    {"SemiVoicedOnK", U"ｶﾟ", U"カ゜", true},
    {"MarkAtTheStart", U"ﾞｶ", U"゛カ", true},
};

class FoldRules : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldRules, SpellingsReadAsOneOrNot) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(foldForSearch(c.a) == foldForSearch(c.b), c.same)
      << toUtf8(foldForSearch(c.a)) << " / " << toUtf8(foldForSearch(c.b));
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldRules, ::testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The folded form itself, which both sides of a search are compared in.
TEST(FoldForm, HalfWidthLatinSmallAndFullWidthKana) {
  EXPECT_EQ(foldForSearch(U"ＮＨＫで５分ﾆｭｰｽ"), U"nhkで5分ニュース");
  EXPECT_EQ(foldForSearch(U"ｶﾞｯｺｳﾍﾟﾝ"), U"ガッコウペン");
  EXPECT_EQ(foldForSearch(U""), U"");
}

}  // namespace
}  // namespace nuvelo
