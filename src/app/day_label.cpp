#include "app/day_label.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace nuvelo::ui {

namespace {

// The text without the blanks, half-width or full-width, that end it.
QString withoutTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QChar(0x3000))) --end;
  return text.left(end);
}

// Text a box drawing would change before drawing it (tabs to blanks, line
// breaks to lines, alternatives split at U+009C) takes the box's way.
bool isOneLine(const QString& text) {
  return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QChar::LineSeparator || c.unicode() == 0x9c;
  });
}

QAccessibleInterface* accessibleDayLabel(const QString& className, QObject* object) {
  if (className == QLatin1String(DayLabel::staticMetaObject.className()))
    if (auto* label = qobject_cast<DayLabel*>(object)) return new DayLabelAccessible(label);
  return nullptr;
}

}  // namespace

DayLabel::DayLabel(int day, QWidget* parent) : QWidget(parent), day_(day) {
  // Once for the program: screen readers ask this factory for every day line.
  static const bool accessible = (QAccessible::installFactory(accessibleDayLabel), true);
  (void)accessible;
  setFocusPolicy(Qt::StrongFocus);
}

void DayLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void DayLabel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit pressed(day_);
}

void DayLabel::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & ~(Qt::KeypadModifier)) {
    event->ignore();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      event->accept();
      emit pressed(day_);
      return;
    case Qt::Key_Up:
      emit moved(day_, DayKey::Up);
      return;
    case Qt::Key_Down:
      emit moved(day_, DayKey::Down);
      return;
    case Qt::Key_Left:
      emit moved(day_, DayKey::Left);
      return;
    case Qt::Key_Right:
      emit moved(day_, DayKey::Right);
      return;
    default:
      event->ignore();  // Page Up, Page Down and Home are the window's
  }
}

void DayLabel::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void DayLabel::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void DayLabel::setToday(bool today) {
  setAccessibleDescription(today ? QStringLiteral("今日") : QString());
  repaintWith(today_, today);
}

void DayLabel::setTextColour(const QColor& c) { repaintWith(textColour_, c); }
void DayLabel::setBackgroundColour(const QColor& c) { repaintWith(backgroundColour_, c); }
void DayLabel::setTodayBackground(const QColor& c) { repaintWith(todayBackground_, c); }

// The border as a style draws a plain box frame, in the palette's text colour
// whatever colour the day's text has; four filled strips cost a fraction of
// what the frame drawn as rectangles does.
void DayLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  if (today_)
    p.fillRect(inside, todayBackground_);
  else if (backgroundColour_.isValid())
    p.fillRect(inside, backgroundColour_);
  const QColor border = palette().color(QPalette::WindowText);
  const int right = width() - 1, bottom = height() - 1;
  for (const QRect& side : {QRect(0, 0, width(), 1), QRect(0, bottom, width(), 1), QRect(0, 1, 1, bottom - 1),
                            QRect(right, 1, 1, bottom - 1)})
    p.fillRect(side, border);
  p.setFont(font());
  p.setPen(textColour_);
  const QRect box = textRect();
  if (isOneLine(text_)) {
    // From the baseline where a left-aligned, vertically centred line sits in
    // the box, clipped to it as that drawing is: the same pixels without
    // laying the text out in a box.
    const QFontMetricsF metrics(font(), this);
    const qreal baseline = box.y() + (box.height() - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    p.setClipRect(box);
    p.drawText(QPointF(box.x(), baseline), text_);
    p.setClipping(false);
  } else {
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text_);
  }
  if (hasFocus()) {
    // The focus frame: dotted, just inside the border, in the border's colour, not the text's.
    p.setPen(QPen(border, 1, Qt::DotLine));
    p.drawRect(inside.adjusted(0, 0, -1, -1));
  }
}

DayLabelAccessible::DayLabelAccessible(DayLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

const DayLabel* DayLabelAccessible::label() const { return static_cast<const DayLabel*>(widget()); }

QString DayLabelAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name:
      return withoutTrailingBlanks(label()->accessibleName().isEmpty() ? label()->text() : label()->accessibleName());
    case QAccessible::Description:
      return label()->accessibleDescription();
    default:
      return QAccessibleWidget::text(t);
  }
}

}  // namespace nuvelo::ui
