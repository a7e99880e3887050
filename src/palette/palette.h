#pragma once
// The diary's colours by role in its two themes. The light theme is the
// diary's own look; the dark one keeps every text readable (a contrast of at
// least 4.5:1 against what it is drawn on) for practice before dawn.

#include <cstdint>

namespace nuvelo {

enum class Theme { Light, Dark };  // [NUVELO] THEME=LIGHT / DARK

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// What the diary draws itself, in every theme.
enum class Colour {
  Page,             // the main window's background
  RuleShadow,       // the raised rule under the menu bar: its upper line
  RuleLight,        // and its lower line
  CaptionBox,       // the month caption's box
  CaptionText,      //
  TotalsBox,        // the month totals' boxes (and 勝利の入力's date)
  TotalsText,       //
  DayText,          // a day line's text: a weekday
  SundayText,       // Sunday, holiday, anniversary
  SaturdayText,     //
  TodayBackground,  // today's line
  ChartText,        // 記録の推移: weekdays, months, legend, axes
  ChartSunday,      // the Sunday row's name
  ChartSaturday,    // the Saturday row's name
  ChartLaterDay,    // the square of a day after today
  ChartLaterEdge,   // and its outline
  Shade0,           // a day with no minutes; then 1-29, 30-59, 60-119, 120 and more
  Shade1,
  Shade2,
  Shade3,
  Shade4,
  TodayRing,    // around today's square
  CursorRing,   // around the day cursor's square
  BarFill,      // a month's bar of minutes
  Repetitions,  // the 遍 line, its points and its axis texts
  ChartGrid,    // the grid behind the bars
  TitleText,    // the title of the version dialog
};

Rgb colourOf(Colour colour, Theme theme);

// The standard controls of every window in the dark theme (the light theme
// leaves the system's own palette as it is). `window` is also the main
// window's page and the charts' background.
struct WindowColours {
  Rgb window, windowText;
  Rgb base, alternateBase, text, placeholderText;
  Rgb button, buttonText;
  Rgb highlight, highlightedText;
  Rgb toolTipBase, toolTipText;
  Rgb link, linkVisited, brightText;
  Rgb light, midlight, mid, dark, shadow;
  Rgb disabledText;
};
const WindowColours& darkWindowColours();

// WCAG 2: the relative luminance of a colour (0 black to 1 white) and the
// contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double relativeLuminance(Rgb colour);
double contrastRatio(Rgb a, Rgb b);

}  // namespace nuvelo
