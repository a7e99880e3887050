#include "progress_window/month_bars.h"

#include "progress_window/chart_scale.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "progress_window/axis_ticks.h"
#include "text/text.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

constexpr int kLeft = 60;
constexpr int kRight = 70;
constexpr int kTop = 20;
constexpr int kBottom = 22;

QRect plotRect() {
  const QSize size = MonthBars::naturalSize();
  return {kLeft, kTop, size.width() - kLeft - kRight, size.height() - kTop - kBottom};
}

}  // namespace

MonthBars::MonthBars(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("monthBars"));
  makeChartScalable(this);
  setAccessibleName(QStringLiteral("月ごとの記録の図"));
}

void MonthBars::setMonths(int year, const std::vector<MonthFigures>& months) {
  months_.fill(std::nullopt);
  for (const MonthFigures& m : months)
    if (m.year == year && m.month >= 1 && m.month <= 12) months_[static_cast<std::size_t>(m.month - 1)] = m.figures;
  update();
}

void MonthBars::setTheme(Theme theme) {
  theme_ = theme;
  update();
}

void MonthBars::paintChart(QPainter& p, Theme theme) const {
  const QColor text = qColour(Colour::ChartText, theme);
  const QColor repetitions = qColour(Colour::Repetitions, theme);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont font(diaryFontFamily());
  font.setPixelSize(10);
  p.setFont(font);

  const QSize size = naturalSize();
  const QRect plot = plotRect();
  std::int64_t maxMinutes = 0, maxReps = 0;
  for (const auto& m : months_) {
    if (!m) continue;
    maxMinutes = std::max(maxMinutes, m->minutes);
    maxReps = std::max(maxReps, m->repetitions);
  }
  const AxisTicks minutesAxis = axisTicks(maxMinutes), repsAxis = axisTicks(maxReps);
  const auto minutesTop = static_cast<double>(minutesAxis.top()), repsTop = static_cast<double>(repsAxis.top());
  // A value's height on the plot: below 0 on the base line, past the top (only beyond 8·10^18) at the top.
  const auto heightOf = [&](std::int64_t value, double top) {
    return plot.height() * std::clamp(static_cast<double>(value) / top, 0.0, 1.0);
  };

  // Axes: minutes at the left with the grid, 遍 at the right, each in its own round steps.
  p.setPen(text);
  p.drawText(QRect(0, 0, kLeft + 20, kTop - 4), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("分"));
  p.setPen(repetitions);
  p.drawText(QRect(size.width() - kRight - 20, 0, kRight + 20, kTop - 4), Qt::AlignRight | Qt::AlignBottom,
             QStringLiteral("遍"));
  for (int i = 0; i <= minutesAxis.steps; ++i) {
    const std::int64_t value = minutesAxis.step * i;
    const int y = plot.bottom() - static_cast<int>(heightOf(value, minutesTop));
    p.setPen(qColour(Colour::ChartGrid, theme));
    p.drawLine(plot.left(), y, plot.right(), y);
    p.setPen(text);
    p.drawText(QRect(0, y - 7, kLeft - 6, 14), Qt::AlignRight | Qt::AlignVCenter, toQString(groupedText(value)));
  }
  p.setPen(repetitions);
  for (int i = 0; i <= repsAxis.steps; ++i) {
    const std::int64_t value = repsAxis.step * i;
    const int y = plot.bottom() - static_cast<int>(heightOf(value, repsTop));
    p.drawText(QRect(plot.right() + 6, y - 7, kRight - 6, 14), Qt::AlignLeft | Qt::AlignVCenter,
               toQString(groupedText(value)));
  }

  const double slot = plot.width() / 12.0;
  QPainterPath repsLine;
  bool started = false;
  for (int m = 0; m < 12; ++m) {
    const int x = plot.left() + static_cast<int>(slot * m);
    p.setPen(text);
    p.drawText(QRect(x, plot.bottom() + 4, static_cast<int>(slot), kBottom - 4), Qt::AlignCenter,
               QStringLiteral("%1月").arg(m + 1));
    const auto& f = months_[static_cast<std::size_t>(m)];
    if (!f) continue;
    const int h = static_cast<int>(heightOf(f->minutes, minutesTop));
    p.setPen(Qt::NoPen);
    p.setBrush(qColour(Colour::BarFill, theme));
    p.drawRect(QRect(x + static_cast<int>(slot * 0.2), plot.bottom() - h, static_cast<int>(slot * 0.6), h));
    const QPointF point(x + slot / 2, plot.bottom() - heightOf(f->repetitions, repsTop));
    if (started)
      repsLine.lineTo(point);
    else
      repsLine.moveTo(point);
    started = true;
    p.setBrush(repetitions);
    p.drawEllipse(point, 3, 3);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(repetitions, 1.5));
  p.drawPath(repsLine);
  p.setPen(text);
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.restore();
}

QRect MonthBars::partRect(int index) const {
  const QRect plot = plotRect();
  const double slot = plot.width() / 12.0;
  // The month's column from the top of the plot down to its name under it.
  const QRect natural(plot.left() + static_cast<int>(slot * index), plot.top(), static_cast<int>(slot),
                      plot.height() + kBottom);
  return scaledRect(natural, chartScale(naturalSize(), size()));
}

QString MonthBars::partText(int index) const {
  QString text = QStringLiteral("%1月").arg(index + 1);
  if (const auto& f = months_.at(static_cast<std::size_t>(index)))
    text +=
        QStringLiteral(" %1分 %2遍").arg(toQString(groupedText(f->minutes)), toQString(groupedText(f->repetitions)));
  return text;
}

QSize MonthBars::minimumSizeHint() const { return smallestChartSize(naturalSize()); }

int MonthBars::heightForWidth(int width) const { return chartHeightForWidth(naturalSize(), width); }

void MonthBars::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double s = chartScale(naturalSize(), size());
  p.scale(s, s);
  paintChart(p, theme_);
}

}  // namespace nuvelo::ui
