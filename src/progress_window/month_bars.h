#pragma once
// The months of a year as bars of minutes, with the 遍 of each month on a
// second axis at the right, drawn with QPainter.

#include <QWidget>
#include <array>

#include "progress/progress.h"
#include "widgets/theme.h"

namespace nuvelo::ui {

class MonthBars : public QWidget {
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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<std::optional<SpanFigures>, 12> months_{};
  Theme theme_ = Theme::Light;
};

}  // namespace nuvelo::ui
