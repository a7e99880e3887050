#pragma once
// The months of a year as bars of minutes, with the 遍 of each month on a
// second axis at the right, drawn with QPainter. A reader finds one object a month.

#include <QWidget>
#include <array>

#include "progress/progress.h"
#include "widgets/accessibility.h"
#include "widgets/theme.h"

namespace nuvelo::ui {

class MonthBars : public QWidget, public AccessibleParts {
  Q_OBJECT
 public:
  explicit MonthBars(QWidget* parent = nullptr);

  // Months missing from the list (after today) show no bar.
  void setMonths(int year, const std::vector<MonthFigures>& months);

  // The colours it is shown in; light until set.
  void setTheme(Theme theme);
  void paintChart(QPainter& p, Theme theme) const;
  static QSize naturalSize() { return {780, 170}; }
  QSize sizeHint() const override { return naturalSize(); }
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

  // The twelve months: each month's column of the plot, read as 「3月 4,210分 210,500遍」.
  int partCount() const override { return 12; }
  QRect partRect(int index) const override;
  QString partText(int index) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<std::optional<SpanFigures>, 12> months_{};
  Theme theme_ = Theme::Light;
};

}  // namespace nuvelo::ui
