#pragma once
// The year chart: one square a day in week columns from Sunday, shaded by the
// day's minutes, with the weekday rows and the months labelled, and a legend.
// Today's square is outlined. With the focus, a day cursor moves over the
// squares by the arrow keys (up and down a day, left and right a week, Home and
// End to the year's ends); Enter on it does what a click on the day does.
// A reader finds one object a day, the cursor's day focused.

#include <QWidget>
#include <optional>
#include <vector>

#include "calendar/calendar_math.h"
#include "progress/progress.h"
#include "widgets/accessibility.h"
#include "widgets/theme.h"

namespace nuvelo::ui {

// 0 for no minutes, then 1-29, 30-59, 60-119, 120 and more.
int shadeOf(std::int64_t minutes);
QColor shadeColour(int shade, Theme theme = Theme::Light);
// The rings around today's square and around the cursor's, in the light theme.
inline const QColor kTodayRing = qColour(Colour::TodayRing, Theme::Light);
inline const QColor kCursorRing = qColour(Colour::CursorRing, Theme::Light);

class YearChart : public QWidget, public AccessibleParts {
  Q_OBJECT
 public:
  explicit YearChart(QWidget* parent = nullptr);

  // The year's days up to today; the days after it stay unshaded.
  void setYear(int year, const std::vector<DayFigures>& days, Date today);
  int year() const { return year_; }
  // The day under the cursor: the last one moved to or clicked in this year,
  // else today when it lies in the year, else 1 January.
  Date cursor() const;

  // The square of a day of the shown year, in widget coordinates.
  QRect squareRect(Date d) const;
  std::optional<Date> dateAt(QPoint p) const;
  QString toolTipOf(Date d) const;

  // The days of the year, each read as its tooltip on one line.
  int partCount() const override;
  QRect partRect(int index) const override;
  QString partText(int index) const override;
  int cursorPart() const override;

  // The colours it is shown in; light until set.
  void setTheme(Theme theme);
  // The whole chart at its natural size, on any painter (screen, printer, image).
  void paintChart(QPainter& p, Theme theme) const;
  static QSize naturalSize() { return {kLeft + 54 * kStep + 4, kTop + 7 * kStep + kLegendHeight}; }
  QSize sizeHint() const override { return naturalSize(); }
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  void dayClicked(nuvelo::Date day);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  static constexpr int kCell = 12;
  static constexpr int kStep = 14;
  static constexpr int kLeft = 24;
  static constexpr int kTop = 18;
  static constexpr int kLegendHeight = 30;

  const DayFigures* figuresOf(Date d) const;
  // A day's square in the chart's own coordinates, before scaling.
  QRect naturalSquare(Date d) const;
  double scale() const;
  Date lastDay() const { return first_.plusDays(daysInYear(year_) - 1); }
  // A ring in the gap around a day's square.
  void outline(QPainter& p, Date d, const QColor& colour) const;
  // The cursor's day as its tooltip and as the chart's accessible description.
  void announceCursor();

  Theme theme_ = Theme::Light;
  int year_ = 0;
  Date today_;
  std::optional<Date> cursor_;  // in year_
  Date first_;
  int firstWeekday_ = 0;  // 0 = Sunday
  std::vector<DayFigures> days_;
};

}  // namespace nuvelo::ui
