#include "app/page_colours.h"

#include <QLabel>

#include "app/day_label.h"
#include "widgets/theme.h"

namespace nuvelo::ui {

namespace {

// Keeps what the widget's palette does not name from the window's.
void setColours(QWidget* w, Theme theme, Colour background, std::optional<Colour> text = std::nullopt) {
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Window, qColour(background, theme));
  if (text) p.setColor(QPalette::WindowText, qColour(*text, theme));
  w->setPalette(p);
}

}  // namespace

QColor lineColour(LineColour colour, Theme theme) {
  switch (colour) {
    case LineColour::Red:
      return qColour(Colour::SundayText, theme);
    case LineColour::Blue:
      return qColour(Colour::SaturdayText, theme);
    case LineColour::Black:
      break;
  }
  return qColour(Colour::DayText, theme);
}

void colourPage(QWidget* client, Theme theme) {
  setColours(client, theme, Colour::Page);
  setColours(client->findChild<QWidget*>(QStringLiteral("Line1(1)")), theme, Colour::RuleShadow);
  setColours(client->findChild<QWidget*>(QStringLiteral("Line1(0)")), theme, Colour::RuleLight);
  setColours(client->findChild<QLabel*>(QStringLiteral("lblYYYYMM")), theme, Colour::CaptionBox, Colour::CaptionText);
  for (const char* totals : {"lblTukiKeiTime", "lblTukiKeiHen"})
    setColours(client->findChild<QLabel*>(QLatin1String(totals)), theme, Colour::TotalsBox, Colour::TotalsText);
  for (DayLabel* line : client->findChildren<DayLabel*>())
    line->setTodayBackground(qColour(Colour::TodayBackground, theme));
}

}  // namespace nuvelo::ui
