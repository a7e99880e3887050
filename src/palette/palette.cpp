#include "palette/palette.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nuvelo {

namespace {

struct Pair {
  Rgb light, dark;
};

constexpr Rgb kDarkWindow{40, 40, 44};

// By Colour, in its order.
constexpr Pair kColours[] = {
    {{212, 208, 200}, kDarkWindow},    // Page
    {{128, 128, 128}, {16, 16, 18}},   // RuleShadow
    {{255, 255, 255}, {84, 84, 90}},   // RuleLight
    {{255, 255, 128}, {74, 66, 18}},   // CaptionBox
    {{0, 0, 0}, {255, 236, 150}},      // CaptionText
    {{224, 224, 224}, {62, 62, 68}},   // TotalsBox
    {{0, 0, 0}, {236, 236, 236}},      // TotalsText
    {{0, 0, 0}, {232, 232, 232}},      // DayText
    {{255, 0, 0}, {255, 128, 128}},    // SundayText
    {{0, 0, 255}, {140, 176, 255}},    // SaturdayText
    {{255, 255, 224}, {56, 52, 26}},   // TodayBackground
    {{0, 0, 0}, {224, 224, 224}},      // ChartText
    {{255, 0, 0}, {255, 128, 128}},    // ChartSunday
    {{0, 0, 255}, {140, 176, 255}},    // ChartSaturday
    {{255, 255, 255}, {48, 48, 53}},   // ChartLaterDay
    {{200, 200, 200}, {92, 92, 100}},  // ChartLaterEdge
    {{232, 232, 232}, {66, 66, 72}},   // Shade0
    {{190, 225, 160}, {30, 78, 42}},   // Shade1
    {{120, 195, 110}, {40, 120, 58}},  // Shade2
    {{45, 150, 65}, {64, 170, 84}},    // Shade3
    {{20, 90, 40}, {130, 220, 140}},   // Shade4
    {{0, 0, 0}, {255, 255, 255}},      // TodayRing
    {{0, 90, 255}, {110, 170, 255}},   // CursorRing
    {{45, 150, 65}, {64, 170, 84}},    // BarFill
    {{200, 90, 20}, {255, 160, 90}},   // Repetitions
    {{220, 220, 220}, {72, 72, 78}},   // ChartGrid
    {{0, 0, 0}, {232, 232, 232}},      // TitleText
};
static_assert(std::size(kColours) == static_cast<std::size_t>(Colour::TitleText) + 1);

constexpr WindowColours kDarkWindowColours{
    .window = kDarkWindow,
    .windowText = {232, 232, 232},
    .base = {28, 28, 31},
    .alternateBase = {46, 46, 51},
    .text = {232, 232, 232},
    .placeholderText = {150, 150, 156},
    .button = {58, 58, 64},
    .buttonText = {232, 232, 232},
    .highlight = {52, 101, 164},
    .highlightedText = {255, 255, 255},
    .toolTipBase = {56, 56, 62},
    .toolTipText = {232, 232, 232},
    .link = {120, 170, 255},
    .linkVisited = {190, 150, 255},
    .brightText = {255, 128, 128},
    .light = {84, 84, 90},
    .midlight = {66, 66, 72},
    .mid = {34, 34, 38},
    .dark = {24, 24, 27},
    .shadow = {0, 0, 0},
    .disabledText = {128, 128, 134},
};

// A channel of sRGB, 0-255, as linear light.
double linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

Rgb colourOf(Colour colour, Theme theme) {
  const Pair& p = kColours[static_cast<std::size_t>(colour)];
  return theme == Theme::Dark ? p.dark : p.light;
}

const WindowColours& darkWindowColours() { return kDarkWindowColours; }

double relativeLuminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double contrastRatio(Rgb a, Rgb b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace nuvelo
