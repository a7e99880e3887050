#pragma once
// 唱題ﾀｲﾏｰ: a small tool window over the diary with the elapsed time and the
// buttons 開始, 一時停止 and 記録. The time itself is the diary's timer; this
// window only shows it and passes the buttons on.

#include <QWidget>
#include <functional>

#include "diary/diary.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace nuvelo::ui {

class TimerWindow : public QWidget {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void()> record;    // 記録
    std::function<bool()> mayClose;  // asked before the window closes
  };
  TimerWindow(Diary& diary, Hooks hooks, QWidget* parent);

  // Shows the timer's time and which buttons apply now.
  void refresh();
  QString elapsedShown() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void keepOnTop(bool onTop);

  Diary& diary_;
  Hooks hooks_;
  QLabel* elapsed_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* record_ = nullptr;
  QCheckBox* onTop_ = nullptr;
  QTimer* display_ = nullptr;
};

}  // namespace nuvelo::ui
