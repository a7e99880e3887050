#pragma once
// The year chart: one square a day in week columns from Sunday, shaded by the
// day's minutes, with the weekday rows and the months labelled, and a legend.

#include <QWidget>
#include <optional>
#include <vector>

#include "progress/progress.h"

namespace nuvelo::ui {

// 0 for no minutes, then 1-29, 30-59, 60-119, 120 and more.
int shadeOf(std::int64_t minutes);
QColor shadeColour(int shade);

class YearChart : public QWidget {
  Q_OBJECT
 public:
  explicit YearChart(QWidget* parent = nullptr);

  // The year's days up to today; the days after it stay unshaded.
  void setYear(int year, const std::vector<DayFigures>& days);
  int year() const { return year_; }

  // The square of a day of the shown year, in widget coordinates.
  QRect squareRect(Date d) const;
  std::optional<Date> dateAt(QPoint p) const;
  QString toolTipOf(Date d) const;

  // The whole chart at its natural size, on any painter (screen, printer, image).
  void paintChart(QPainter& p) const;
  static QSize naturalSize() { return {kLeft + 54 * kStep + 4, kTop + 7 * kStep + kLegendHeight}; }
  QSize sizeHint() const override { return naturalSize(); }
  QSize minimumSizeHint() const override { return naturalSize(); }

 signals:
  void dayClicked(nuvelo::Date day);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  static constexpr int kCell = 12;
  static constexpr int kStep = 14;
  static constexpr int kLeft = 24;
  static constexpr int kTop = 18;
  static constexpr int kLegendHeight = 30;

  const DayFigures* figuresOf(Date d) const;

  int year_ = 0;
  Date first_;
  int firstWeekday_ = 0;  // 0 = Sunday
  std::vector<DayFigures> days_;
};

}  // namespace nuvelo::ui
