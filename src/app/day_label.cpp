#include "app/day_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace nuvelo::ui {

DayLabel::DayLabel(int day, QWidget* parent) : QLabel(parent), day_(day) { setFocusPolicy(Qt::StrongFocus); }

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
  QLabel::focusInEvent(event);
  update();
}

void DayLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  update();
}

void DayLabel::setToday(bool today) {
  setAccessibleDescription(today ? QStringLiteral("今日") : QString());
  if (today == today_) return;
  today_ = today;
  update();
}

void DayLabel::setTextColour(const QColor& c) {
  if (c == textColour_) return;
  textColour_ = c;
  update();
}

void DayLabel::setBackgroundColour(const QColor& c) {
  if (c == background_) return;
  background_ = c;
  update();
}

// A style draws a label's border in its text colour; a Sunday's border stays black.
void DayLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (today_) p.fillRect(contentsRect(), background_);
  drawFrame(&p);
  p.setFont(font());
  p.setPen(textColour_);
  p.drawText(contentsRect().adjusted(std::max(indent(), 0), 0, 0, 0), static_cast<int>(alignment()), text());
  if (hasFocus()) {
    // The focus frame: dotted, just inside the border, in neither the text nor its colour.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(contentsRect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace nuvelo::ui
