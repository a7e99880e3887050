#include "widgets/theme.h"

#include <QApplication>
#include <QStyle>

#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

const QString kDarkStyle = QStringLiteral("Fusion");

}  // namespace

QColor qColour(Rgb rgb) { return {rgb.r, rgb.g, rgb.b}; }

QColor qColour(Colour colour, Theme theme) { return qColour(colourOf(colour, theme)); }

QPalette darkPalette() {
  const WindowColours& w = darkWindowColours();
  QPalette p;
  const struct {
    QPalette::ColorRole role;
    Rgb colour;
  } roles[] = {
      {QPalette::Window, w.window},
      {QPalette::WindowText, w.windowText},
      {QPalette::Base, w.base},
      {QPalette::AlternateBase, w.alternateBase},
      {QPalette::Text, w.text},
      {QPalette::PlaceholderText, w.placeholderText},
      {QPalette::Button, w.button},
      {QPalette::ButtonText, w.buttonText},
      {QPalette::Highlight, w.highlight},
      {QPalette::HighlightedText, w.highlightedText},
      {QPalette::ToolTipBase, w.toolTipBase},
      {QPalette::ToolTipText, w.toolTipText},
      {QPalette::Link, w.link},
      {QPalette::LinkVisited, w.linkVisited},
      {QPalette::BrightText, w.brightText},
      {QPalette::Light, w.light},
      {QPalette::Midlight, w.midlight},
      {QPalette::Mid, w.mid},
      {QPalette::Dark, w.dark},
      {QPalette::Shadow, w.shadow},
  };
  for (const auto& r : roles) p.setColor(r.role, qColour(r.colour));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, qColour(w.disabledText));
  p.setColor(QPalette::Disabled, QPalette::Button, qColour(w.window));
  return p;
}

namespace {

const DiaryStyle* diaryStyle() { return dynamic_cast<const DiaryStyle*>(QApplication::style()); }

}  // namespace

ThemeSwitch::ThemeSwitch()
    : found_(QApplication::palette()),
      foundPaletteSet_(QCoreApplication::testAttribute(Qt::AA_SetPalette)),
      foundStyle_(diaryStyle() ? diaryStyle()->baseStyle()->name() : QApplication::style()->name()),
      foundDiaryStyle_(diaryStyle() != nullptr) {}

void ThemeSwitch::useStyle(const QString& key) const {
  if (foundDiaryStyle_)
    useDiaryStyle(key);
  else
    QApplication::setStyle(key);
}

ThemeSwitch::~ThemeSwitch() { apply(Theme::Light); }

bool ThemeSwitch::apply(Theme theme) {
  if (theme == shown_) return false;
  shown_ = theme;
  if (theme == Theme::Dark) {
    // A new style brings its own palette: the palette follows it. Set on the
    // application, it also hides those the platform gives particular controls
    // (Windows gives the menu bar and the menus their own).
    useStyle(kDarkStyle);
    QApplication::setPalette(darkPalette());
  } else {
    // The other way round: a palette the program never set is unset first,
    // then the style, which gives those controls the platform's palettes again.
    QApplication::setPalette(foundPaletteSet_ ? found_ : QPalette());
    useStyle(foundStyle_);
  }
  return true;
}

}  // namespace nuvelo::ui
