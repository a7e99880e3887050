#pragma once
// A day line of the main window: lblDay(1) to lblDay(31).

#include <QAccessibleWidget>
#include <QColor>
#include <QString>
#include <QWidget>

#include "diary/day_keys.h"

namespace nuvelo::ui {

// Reports a press of any mouse button, Enter or Space with its day, and the
// arrow keys as moves. Takes the focus by Tab and by click. A plain widget
// that paints its border and its one line itself: a focusable QLabel would
// build a rich-text document for every line it is given.
class DayLabel : public QWidget {
  Q_OBJECT
 public:
  DayLabel(int day, QWidget* parent);
  int day() const { return day_; }
  QString text() const { return text_; }
  void setText(const QString& text);
  // The text colour of the day; the border keeps the palette's text colour.
  void setTextColour(const QColor& c);
  QColor textColour() const { return textColour_; }
  // What shows behind the line: none (the window's own) unless set; an
  // invalid colour clears it. Today's background covers it.
  void setBackgroundColour(const QColor& c);
  QColor backgroundColour() const { return backgroundColour_; }
  // Today's line: a pale yellow background, described as "今日".
  void setToday(bool today);
  bool isToday() const { return today_; }
  // Where the line is written: inside the one-pixel border, one more pixel in from the left.
  QRect textRect() const { return rect().adjusted(2, 1, -1, -1); }
  // Today's background, todayBackground() until set.
  void setTodayBackground(const QColor& c);

  static QColor todayBackground() { return QColor(255, 255, 224); }

 signals:
  void pressed(int day);
  void moved(int day, nuvelo::DayKey key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  template <typename T>
  void repaintWith(T& member, const T& value) {
    if (member == value) return;
    member = value;
    update();
  }

  int day_;
  QString text_;
  QColor textColour_{Qt::black};
  QColor backgroundColour_;
  bool today_ = false;
  QColor todayBackground_{todayBackground()};
};

// What a screen reader is told of a day line, as of a label: static text
// (the role), its accessible name or else its text, without the blanks that
// pad it to its columns (the name), its accessible description ("今日" on
// today's line, or what the window sets); the states are those of a focusable
// widget (focusable, focused, invisible), from QAccessibleWidget.
class DayLabelAccessible : public QAccessibleWidget {
 public:
  explicit DayLabelAccessible(DayLabel* label);
  QString text(QAccessible::Text t) const override;

 private:
  const DayLabel* label() const;
};

}  // namespace nuvelo::ui
