#pragma once
// frmMain: the one main window. It draws the month page of the diary and
// reports every event as a signal; what the event does is the diary's
// (main_window_wiring.h connects them), and the window draws the page again.

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <memory>
#include <optional>

#include "app/day_label.h"
#include "diary/diary.h"

class QAction;
class QTimer;

namespace nuvelo::ui {

class TimerWindow;
class PageFit;
class ProgressWindow;
class SearchWindow;
class DiaryTray;
class LoginStart;
class ThemeSwitch;

class FrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmMain(Diary& diary, QWidget* parent = nullptr);
  ~FrmMain() override;

  // The one path by which the window follows the diary: draws caption, day
  // lines and totals from diary.page when they differ from what it shows, and
  // then emits pageDrawn. What the page has not written (a build that failed
  // or never ran) shows empty. The menu's check marks follow the options.
  void render();

  QWidget* clientArea() const { return client_; }
  DayLabel* dayLabel(int d) const { return days_.at(static_cast<std::size_t>(d)); }
  // 推移: the one 記録の推移 window, opened or raised; null while none is open.
  void openProgress();
  ProgressWindow* progressWindow() const;
  // 検索: the one search window, opened or raised (reading the ledger as it
  // opens); null while none is open.
  void openSearch();
  SearchWindow* searchWindow() const;
  // The icon in the notification area and the daily reminder.
  DiaryTray* tray() const { return tray_; }
  // ログイン時に開く.
  LoginStart* loginStart() const { return loginStart_; }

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

 signals:
  void dayPressed(int day);                          // a day line: any mouse button, Enter, Space
  void monthStepped(nuvelo::Step step);              // ▲ / ▽, Page Down / Page Up
  void thisMonthChosen();                            // 今月, Home
  void menuChosen(nuvelo::MenuItem item);            // 累計, 設定, 終了
  void aboutChosen();                                // ﾊﾞｰｼﾞｮﾝ情報
  void startMonthChosen(nuvelo::StartMonth start);   // 起動時は今月を表示, checked or not
  void holidayModeChosen(nuvelo::HolidayMode mode);  // 祝日を法律どおりに表示, checked or not
  void themeChosen(nuvelo::Theme theme);             // 暗い配色, checked or not
  void timerRecordChosen();                          // the timer's 記録
  // The timer window or the diary is about to close. Either closes only when
  // the timer is left holding no unrecorded time.
  void timerClosing();
  // render() drew a changed page.
  void pageDrawn();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // What the window shows of the page: text, colour, visibility and today's mark of each line,
  // and what a reader is told of the colour and the mark.
  struct ShownLine {
    QString text;
    QColor colour;
    bool visible = true;
    bool today = false;
    QString description;
    bool operator==(const ShownLine&) const = default;
  };
  struct ShownPage {
    QString caption, totalTime, totalRepetitions;
    std::array<ShownLine, 32> lines{};  // index 0 unused
    bool operator==(const ShownPage&) const = default;
  };
  ShownPage pageToShow() const;

  void buildControls();
  void buildMenus();
  void enableSteps();
  // An event: its signal, then the page drawn.
  template <class... Params, class... Args>
  void forwardEvent(void (FrmMain::*signal)(Params...), Args... args);
  void recordTimedTime();
  bool mayCloseTimer();
  void armTodayRefresh();
  // Draws the page smaller when the window does not fit the screen it is on, and back at full size when it does.
  void fitScreen();
  void pressLine(int day);
  void recordToday();
  void showFoundDay(int day);

  Diary& diary_;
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
  std::unique_ptr<PageFit> fit_;
  bool followsScreen_ = false;
  QPointer<SearchWindow> search_;
  DiaryTray* tray_ = nullptr;
  LoginStart* loginStart_ = nullptr;
  std::unique_ptr<ThemeSwitch> themes_;
  QAction* darkTheme_ = nullptr;
  std::optional<ShownPage> shown_;  // none until the first drawing
};

}  // namespace nuvelo::ui
