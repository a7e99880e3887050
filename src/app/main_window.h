#pragma once
// frmMain: the one main window. It draws the month page of the diary and hands
// every event to the domain routine that owns it, then draws the page again.

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>

#include "app/day_label.h"
#include "diary/diary.h"

class QAction;
class QMenu;
class QTimer;

namespace nuvelo::ui {

class TimerWindow;
class ProgressWindow;

class FrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // Where the window's events go; the defaults are the diary's own handlers.
  // Tests replace one to see what the window forwards.
  struct Handlers {
    std::function<void(Diary&, int)> dayPress;             // pressDay, day 1-31
    std::function<void(Diary&, Step)> monthStep;           // stepMonth, ▲ / ▽
    std::function<void(Diary&, MenuItem)> menu;            // chooseMenuItem
    std::function<void(Diary&)> about;                     // openAbout
    std::function<void(Diary&)> thisMonth;                 // showThisMonth: 今月, Home
    std::function<void(Diary&, StartMonth)> startMonth;    // chooseStartMonth: 起動時は今月を表示
    std::function<void(Diary&, HolidayMode)> holidayMode;  // setHolidayMode, 祝日を法律どおりに表示
  };
  static Handlers defaultHandlers();

  explicit FrmMain(Diary& diary, Handlers handlers = defaultHandlers(), QWidget* parent = nullptr);

  // Redraws caption, day lines and totals from diary.page; what the page has
  // not written (a build that failed or never ran) shows empty.
  void render();

  QWidget* clientArea() const { return client_; }
  DayLabel* dayLabel(int d) const { return days_.at(static_cast<std::size_t>(d)); }
  // 推移: the one 記録の推移 window, opened or raised; null while none is open.
  void openProgress();
  ProgressWindow* progressWindow() const;

  // Focus on today's line when the page shows this month, else on day 1.
  void focusStartLine();
  // Reads today again and moves its mark; runs after each local midnight.
  void refreshToday();
  // Time until the next re-reading of today.
  int msecsToTodayRefresh() const;

  // 唱題ﾀｲﾏｰ: opens the timer window, made at its first opening.
  void openTimer();
  TimerWindow* timerWindow() const { return timer_; }

  // The window's background: the classic system colour of an active window border.
  static QColor backgroundColour() { return QColor(212, 208, 200); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  template <class F>
  void forward(F&& call);
  void recordTimedTime();
  bool mayCloseTimer();
  void armTodayRefresh();

  Diary& diary_;
  Handlers handlers_;
  QWidget* client_ = nullptr;
  QLabel* lblYYYYMM_ = nullptr;
  QLabel* lblTukiKeiTime_ = nullptr;
  QLabel* lblTukiKeiHen_ = nullptr;
  std::array<QPushButton*, 2> cmdTime_{};
  std::array<DayLabel*, 32> days_{};  // index 0 unused
  QAction* startAtThisMonth_ = nullptr;
  QTimer* todayRefresh_ = nullptr;
  TimerWindow* timer_ = nullptr;
  QAction* holidaysByLaw_ = nullptr;
  QPointer<ProgressWindow> progress_;
};

}  // namespace nuvelo::ui
