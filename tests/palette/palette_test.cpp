// The two themes' colours: the light one as the diary has always drawn it is
// not checked here (the window tests compare its pixels); the dark one keeps
// every text at a contrast of at least 4.5:1 against what it is drawn on.

#include "palette/palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvelo {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

TEST(Contrast, KnownValuesOfTheFormula) {
  EXPECT_DOUBLE_EQ(relativeLuminance(kBlack), 0.0);
  EXPECT_DOUBLE_EQ(relativeLuminance(kWhite), 1.0);
  EXPECT_DOUBLE_EQ(contrastRatio(kBlack, kWhite), 21.0);
  EXPECT_DOUBLE_EQ(contrastRatio(kWhite, kBlack), 21.0);  // either order
  EXPECT_DOUBLE_EQ(contrastRatio(Rgb{90, 30, 200}, Rgb{90, 30, 200}), 1.0);
  // Channels weigh by the eye's sensitivity: green most, blue least.
  EXPECT_NEAR(relativeLuminance(Rgb{255, 0, 0}), 0.2126, 1e-12);
  EXPECT_NEAR(relativeLuminance(Rgb{0, 255, 0}), 0.7152, 1e-12);
  EXPECT_NEAR(relativeLuminance(Rgb{0, 0, 255}), 0.0722, 1e-12);
  // The sRGB curve: its straight part below 0.04045 and its power above.
  EXPECT_NEAR(relativeLuminance(Rgb{10, 10, 10}), 10 / 255.0 / 12.92, 1e-12);
  EXPECT_NEAR(relativeLuminance(Rgb{128, 128, 128}), 0.2158605, 1e-6);
  // Pairs widely quoted: #777 on white just fails AA, #767676 just passes.
  EXPECT_LT(contrastRatio(Rgb{119, 119, 119}, kWhite), 4.5);
  EXPECT_GE(contrastRatio(Rgb{118, 118, 118}, kWhite), 4.5);
  EXPECT_NEAR(contrastRatio(Rgb{255, 0, 0}, kWhite), 4.0, 0.01);
  EXPECT_NEAR(contrastRatio(Rgb{0, 0, 255}, kWhite), 8.59, 0.01);
}

struct TextOn {
  const char* what;
  Rgb text, background;
};

Rgb dark(Colour c) { return colourOf(c, Theme::Dark); }

std::vector<TextOn> darkTexts() {
  const WindowColours& w = darkWindowColours();
  std::vector<TextOn> pairs;
  // A day line's three colours, on the page and on today's background.
  for (const auto& [name, line] : {std::pair{"weekday", Colour::DayText}, std::pair{"Sunday", Colour::SundayText},
                                   std::pair{"Saturday", Colour::SaturdayText}}) {
    pairs.push_back({name, dark(line), dark(Colour::Page)});
    pairs.push_back({name, dark(line), dark(Colour::TodayBackground)});
  }
  pairs.insert(pairs.end(), {
                                {"caption", dark(Colour::CaptionText), dark(Colour::CaptionBox)},
                                {"totals", dark(Colour::TotalsText), dark(Colour::TotalsBox)},
                                {"version title", dark(Colour::TitleText), darkWindowColours().window},
                                // The charts draw on the window.
                                {"chart text", dark(Colour::ChartText), w.window},
                                {"chart Sunday", dark(Colour::ChartSunday), w.window},
                                {"chart Saturday", dark(Colour::ChartSaturday), w.window},
                                {"repetitions axis", dark(Colour::Repetitions), w.window},
                                // The figures and every standard control.
                                {"window text", w.windowText, w.window},
                                {"text", w.text, w.base},
                                {"alternate rows", w.text, w.alternateBase},
                                {"placeholder", w.placeholderText, w.base},
                                {"button", w.buttonText, w.button},
                                {"selection", w.highlightedText, w.highlight},
                                {"tooltip", w.toolTipText, w.toolTipBase},
                                {"link", w.link, w.base},
                                {"visited link", w.linkVisited, w.base},
                            });
  return pairs;
}

TEST(DarkTheme, EveryTextKeepsAContrastOfAtLeastFourAndAHalf) {
  for (const TextOn& p : darkTexts()) EXPECT_GE(contrastRatio(p.text, p.background), 4.5) << p.what;
}

// The same table would let a bad pair through if the formula never failed.
TEST(DarkTheme, TheTableCatchesABadPair) {
  std::vector<TextOn> pairs = darkTexts();
  pairs.push_back(
      {"light colours' red on the dark page", colourOf(Colour::SundayText, Theme::Light), dark(Colour::Page)});
  std::vector<std::string> failing;
  for (const TextOn& p : pairs)
    if (contrastRatio(p.text, p.background) < 4.5) failing.emplace_back(p.what);
  EXPECT_EQ(failing, std::vector<std::string>{"light colours' red on the dark page"});
}

// On a dark ground more minutes read as brighter, and every square stands out from the window.
TEST(DarkTheme, TheChartsShadesGrowBrighterWithTheMinutes) {
  const Colour shades[] = {Colour::Shade0, Colour::Shade1, Colour::Shade2, Colour::Shade3, Colour::Shade4};
  for (std::size_t i = 1; i < std::size(shades); ++i)
    EXPECT_GT(relativeLuminance(dark(shades[i])), relativeLuminance(dark(shades[i - 1]))) << i;
  for (const Colour c : shades) EXPECT_GT(contrastRatio(dark(c), darkWindowColours().window), 1.2);
}

}  // namespace
}  // namespace nuvelo
