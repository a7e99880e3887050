#include "progress_window/year_chart.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "calendar/calendar_math.h"
#include "progress_window/chart_scale.h"
#include "text/text.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

const QString kWeekdays[] = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                             QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
const QString kShadeNames[] = {QStringLiteral("0分"), QStringLiteral("1～29分"), QStringLiteral("30～59分"),
                               QStringLiteral("60～119分"), QStringLiteral("120分以上")};

QFont chartFont(int pixels) {
  QFont f(diaryFontFamily());
  f.setPixelSize(pixels);
  return f;
}

}  // namespace

int shadeOf(std::int64_t minutes) {
  if (minutes <= 0) return 0;
  if (minutes < 30) return 1;
  if (minutes < 60) return 2;
  if (minutes < 120) return 3;
  return 4;
}

QColor shadeColour(int shade, Theme theme) {
  static constexpr Colour shades[] = {Colour::Shade0, Colour::Shade1, Colour::Shade2, Colour::Shade3, Colour::Shade4};
  return qColour(shades[std::clamp(shade, 0, 4)], theme);
}

YearChart::YearChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("yearChart"));
  makeChartScalable(this);
  setAccessibleName(QStringLiteral("年の記録の図"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void YearChart::setTheme(Theme theme) {
  theme_ = theme;
  update();
}

void YearChart::setYear(int year, const std::vector<DayFigures>& days, Date today) {
  const bool otherYear = year != year_;
  year_ = year;
  today_ = today;
  first_ = Date::fromYmd(year, 1, 1).value_or(Date());
  firstWeekday_ = weekday(year, 1, 1) - 1;
  days_ = days;
  if (otherYear) {
    cursor_.reset();
    if (hasFocus()) announceCursor();
  }
  update();
}

Date YearChart::cursor() const {
  if (cursor_) return *cursor_;
  return today_.year() == year_ ? today_ : first_;
}

double YearChart::scale() const { return chartScale(naturalSize(), size()); }

QSize YearChart::minimumSizeHint() const { return smallestChartSize(naturalSize()); }

int YearChart::heightForWidth(int width) const { return chartHeightForWidth(naturalSize(), width); }

QRect YearChart::squareRect(Date d) const {
  const QRect r = naturalSquare(d);
  if (r.isNull()) return r;
  return scaledRect(r, scale());
}

QRect YearChart::naturalSquare(Date d) const {
  if (d.year() != year_) return {};
  const auto cell = static_cast<int>(daysBetween(first_, d)) + firstWeekday_;
  return {kLeft + (cell / 7) * kStep, kTop + (cell % 7) * kStep, kCell, kCell};
}

std::optional<Date> YearChart::dateAt(QPoint at) const {
  const double s = scale();
  const QPoint p(static_cast<int>(std::floor(at.x() / s)), static_cast<int>(std::floor(at.y() / s)));
  if (year_ == 0 || p.x() < kLeft || p.y() < kTop) return std::nullopt;
  const int col = (p.x() - kLeft) / kStep;
  const int row = (p.y() - kTop) / kStep;
  if (row >= 7 || (p.x() - kLeft) % kStep >= kCell || (p.y() - kTop) % kStep >= kCell) return std::nullopt;
  const int index = col * 7 + row - firstWeekday_;
  if (index < 0 || index >= daysInYear(year_)) return std::nullopt;
  return first_.plusDays(index);
}

const DayFigures* YearChart::figuresOf(Date d) const {
  if (d.year() != year_ || days_.empty()) return nullptr;
  const auto i = static_cast<std::size_t>(daysBetween(days_.front().date, d));
  return i < days_.size() ? &days_[i] : nullptr;
}

QString YearChart::toolTipOf(Date d) const {
  QString tip =
      toQString(d.slashed()) + QStringLiteral("(%1)").arg(kWeekdays[weekday(d.year(), d.month(), d.day()) - 1]);
  const DayFigures* f = figuresOf(d);
  if (!f) return tip;
  tip += QStringLiteral("\n%1分 %2遍").arg(f->minutes).arg(toQString(groupedText(f->repetitions)));
  if (const std::u32string note = f->note(); !note.empty()) tip += QLatin1Char('\n') + toQString(note);
  return tip;
}

int YearChart::partCount() const { return year_ == 0 ? 0 : daysInYear(year_); }

QRect YearChart::partRect(int index) const { return squareRect(first_.plusDays(index)); }

QString YearChart::partText(int index) const {
  return toolTipOf(first_.plusDays(index)).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

int YearChart::cursorPart() const { return year_ == 0 ? -1 : static_cast<int>(daysBetween(first_, cursor())); }

void YearChart::outline(QPainter& p, Date d, const QColor& colour) const {
  // The gap between squares is two pixels: a ring of two just fits.
  // On the screen the ring stays two device pixels at any scale; on paper it is drawn with the chart.
  const bool onScreen = p.device() == this;
  p.save();
  if (onScreen) p.resetTransform();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 1));
  const QRect r = onScreen ? squareRect(d) : naturalSquare(d);
  p.drawRect(r.adjusted(-1, -1, 0, 0));
  p.drawRect(r.adjusted(-2, -2, 1, 1));
  p.restore();
}

void YearChart::paintChart(QPainter& p, Theme theme) const {
  const QColor text = qColour(Colour::ChartText, theme);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(chartFont(10));
  if (year_ != 0) {
    for (int r = 0; r < 7; ++r) {
      p.setPen(r == 0 ? qColour(Colour::ChartSunday, theme) : r == 6 ? qColour(Colour::ChartSaturday, theme) : text);
      p.drawText(QRect(0, kTop + r * kStep - 1, kLeft - 4, kStep), Qt::AlignRight | Qt::AlignVCenter, kWeekdays[r]);
    }
    p.setPen(text);
    for (int m = 1; m <= 12; ++m) {
      const QRect first = naturalSquare(*Date::fromYmd(year_, m, 1));
      p.drawText(QRect(first.x(), 0, 3 * kStep, kTop - 2), Qt::AlignLeft | Qt::AlignBottom,
                 QStringLiteral("%1月").arg(m));
    }
    const int days = daysInYear(year_);
    for (int i = 0; i < days; ++i) {
      const Date d = first_.plusDays(i);
      const QRect r = naturalSquare(d);
      const DayFigures* f = figuresOf(d);
      // Days after today are left out: an outline only.
      p.setPen(f ? Qt::NoPen : QPen(qColour(Colour::ChartLaterEdge, theme)));
      p.setBrush(f ? shadeColour(shadeOf(f->minutes), theme) : qColour(Colour::ChartLaterDay, theme));
      p.drawRect(f ? r : r.adjusted(0, 0, -1, -1));
    }
    if (today_.year() == year_) outline(p, today_, qColour(Colour::TodayRing, theme));
  }
  // The legend, under the squares.
  int x = kLeft;
  const int y = kTop + 7 * kStep + 8;
  for (int s = 0; s < 5; ++s) {
    p.setPen(Qt::NoPen);
    p.setBrush(shadeColour(s, theme));
    p.drawRect(QRect(x, y, kCell, kCell));
    p.setPen(text);
    const QRect text(x + kCell + 4, y - 2, 90, kCell + 4);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, kShadeNames[s]);
    x += kCell + 4 + p.fontMetrics().horizontalAdvance(kShadeNames[s]) + 14;
  }
  p.restore();
}

void YearChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.scale(scale(), scale());
  paintChart(p, theme_);
  // The cursor is the screen's alone: the printed page has no focus.
  if (hasFocus() && year_ != 0) {
    p.setRenderHint(QPainter::Antialiasing, false);
    outline(p, cursor(), qColour(Colour::CursorRing, theme_));
  }
}

void YearChart::mousePressEvent(QMouseEvent* event) {
  if (const auto d = dateAt(event->position().toPoint())) {
    event->accept();
    cursor_ = *d;
    setAccessibleDescription(toolTipOf(*d));
    announcePart(this, cursorPart());
    update();
    emit dayClicked(*d);
    return;
  }
  QWidget::mousePressEvent(event);
}

void YearChart::keyPressEvent(QKeyEvent* event) {
  if (year_ == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  const Date at = cursor();
  Date to = at;
  switch (event->key()) {
    case Qt::Key_Up:
      to = at.plusDays(-1);
      break;
    case Qt::Key_Down:
      to = at.plusDays(1);
      break;
    case Qt::Key_Left:
      to = at.plusDays(-7);
      break;
    case Qt::Key_Right:
      to = at.plusDays(7);
      break;
    case Qt::Key_Home:
      to = first_;
      break;
    case Qt::Key_End:
      to = lastDay();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      emit dayClicked(at);
      return;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
  // The cursor stays in the year shown.
  cursor_ = std::clamp(to, first_, lastDay());
  announceCursor();
  update();
}

void YearChart::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A click announces nothing: it goes on to show the day's month.
  if (year_ != 0 && event->reason() != Qt::MouseFocusReason) announceCursor();
  update();
}

void YearChart::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  QToolTip::hideText();
  update();
}

void YearChart::announceCursor() {
  const Date d = cursor();
  const QString text = toolTipOf(d);
  setAccessibleDescription(text);
  announcePart(this, cursorPart());
  const QRect r = squareRect(d);
  QToolTip::showText(mapToGlobal(r.bottomRight()), text, this, r);
}

bool YearChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto d = dateAt(help->pos()))
      QToolTip::showText(help->globalPos(), toolTipOf(*d), this, squareRect(*d));
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace nuvelo::ui
