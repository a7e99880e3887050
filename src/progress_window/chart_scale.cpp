#include "progress_window/chart_scale.h"

#include <QSizePolicy>
#include <algorithm>
#include <cmath>

namespace nuvelo::ui {

namespace {
constexpr double kSmallest = 0.6;
}

double chartScale(QSize natural, QSize given) {
  if (natural.isEmpty() || given.isEmpty()) return 1.0;
  return std::min(double(given.width()) / natural.width(), double(given.height()) / natural.height());
}

QSize smallestChartSize(QSize natural) {
  return {static_cast<int>(std::ceil(natural.width() * kSmallest)),
          static_cast<int>(std::ceil(natural.height() * kSmallest))};
}

int chartHeightForWidth(QSize natural, int width) {
  if (natural.isEmpty()) return 0;
  return std::max(smallestChartSize(natural).height(),
                  static_cast<int>(std::lround(double(natural.height()) * width / natural.width())));
}

QRect scaledRect(const QRect& natural, double s) {
  const auto at = [s](int v) { return static_cast<int>(std::lround(v * s)); };
  return {QPoint(at(natural.left()), at(natural.top())),
          QPoint(at(natural.right() + 1) - 1, at(natural.bottom() + 1) - 1)};
}

void makeChartScalable(QWidget* chart) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  chart->setSizePolicy(policy);
}

}  // namespace nuvelo::ui
