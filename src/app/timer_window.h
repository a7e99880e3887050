#pragma once
// 唱題ﾀｲﾏｰ: a small tool window over the diary with the elapsed time, the
// buttons 開始, 一時停止 and 記録 and an optional length. The time itself is the
// diary's timer; this window shows it and passes 記録 and its closing on as
// signals. Once the time reaches the length, the window comes to the front and
// the bell sounds; the count goes on.

#include <QWidget>

#include "diary/diary.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace nuvelo::ui {

class TimerWindow : public QWidget {
  Q_OBJECT
 public:
  TimerWindow(Diary& diary, QWidget* parent);

  // Shows the timer's time and which buttons apply now; announces the length.
  void refresh();
  QString elapsedShown() const;

 signals:
  void recordChosen();  // 記録
  // Before the window closes; it closes only when the timer is then left
  // holding no unrecorded time.
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void keepOnTop(bool onTop);
  void comeToFront();

  Diary& diary_;
  QLabel* elapsed_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* record_ = nullptr;
  QSpinBox* length_ = nullptr;
  QCheckBox* onTop_ = nullptr;
  QTimer* display_ = nullptr;
};

}  // namespace nuvelo::ui
