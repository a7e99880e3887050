#pragma once
// The themes on the screen: the diary's colours as QColor, and the switch that
// gives every standard control of every window the theme's palette.

#include <QColor>
#include <QPalette>
#include <QString>

#include "palette/palette.h"

namespace nuvelo::ui {

QColor qColour(Rgb rgb);
QColor qColour(Colour colour, Theme theme);

// The palette of the dark theme, for every control.
QPalette darkPalette();

// The application's palette and style in a theme: the light theme is the
// palette and style the program found, the dark one darkPalette() with the
// Fusion style, which follows a palette on every system (both inside
// DiaryStyle when the program used it). A palette set on the application
// reaches every window, open or opened later, as a palette change.
class ThemeSwitch {
 public:
  ThemeSwitch();
  ThemeSwitch(const ThemeSwitch&) = delete;
  ThemeSwitch& operator=(const ThemeSwitch&) = delete;
  // Leaves the application in the palette and style it found.
  ~ThemeSwitch();
  // False, and nothing done, when the theme is the one shown.
  bool apply(Theme theme);
  Theme shown() const { return shown_; }

 private:
  void useStyle(const QString& key) const;

  QPalette found_;
  bool foundPaletteSet_;  // by the program, rather than the platform's own
  QString foundStyle_;    // the key of the style, inside DiaryStyle or not
  bool foundDiaryStyle_;
  Theme shown_ = Theme::Light;
};

}  // namespace nuvelo::ui
