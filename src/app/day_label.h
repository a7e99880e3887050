#pragma once
// A day line of the main window: lblDay(1) to lblDay(31).

#include <QColor>
#include <QLabel>

#include "diary/day_keys.h"

namespace nuvelo::ui {

// Reports a press of any mouse button, Enter or Space with its day, and the
// arrow keys as moves. Takes the focus by Tab and by click.
class DayLabel : public QLabel {
  Q_OBJECT
 public:
  DayLabel(int day, QWidget* parent);
  int day() const { return day_; }
  // The text colour of the day; the border stays black.
  void setTextColour(const QColor& c);
  QColor textColour() const { return textColour_; }
  // Today's line: a pale yellow background, described as "今日".
  void setToday(bool today);
  bool isToday() const { return today_; }
  // Today's background, todayBackground() until set.
  void setBackgroundColour(const QColor& c);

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
  int day_;
  QColor textColour_{Qt::black};
  bool today_ = false;
  QColor background_{todayBackground()};
};

}  // namespace nuvelo::ui
