#pragma once
// frmMain: the one main window. It draws the month page of the diary and hands
// every event to the domain routine that owns it, then draws the page again.

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>

#include "diary/diary.h"

class QAction;
class QMenu;

namespace nuvelo::ui {

class ProgressWindow;

// A day line: reports a press of any mouse button with its day.
class DayLabel : public QLabel {
  Q_OBJECT
 public:
  DayLabel(int day, QWidget* parent) : QLabel(parent), day_(day) {}
  int day() const { return day_; }
  // The text colour of the day; the border stays black.
  void setTextColour(const QColor& c);
  QColor textColour() const { return textColour_; }

 signals:
  void pressed(int day);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int day_;
  QColor textColour_{Qt::black};
};

class FrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // Where the window's events go; the defaults are the diary's own handlers.
  // Tests replace one to see what the window forwards.
  struct Handlers {
    std::function<void(Diary&, int)> dayPress;    // pressDay, day 1-31
    std::function<void(Diary&, Step)> monthStep;  // stepMonth, ▲ / ▽
    std::function<void(Diary&, MenuItem)> menu;   // chooseMenuItem
    std::function<void(Diary&)> about;            // openAbout
  };
  static Handlers defaultHandlers();

  explicit FrmMain(Diary& diary, Handlers handlers = defaultHandlers(), QWidget* parent = nullptr);

  // Redraws caption, day lines and totals from diary.page; what the page has
  // not written yet shows the design-time texts.
  void render();

  QWidget* clientArea() const { return client_; }
  DayLabel* dayLabel(int d) const { return days_.at(static_cast<std::size_t>(d)); }
  // 推移: the one 記録の推移 window, opened or raised; null while none is open.
  void openProgress();
  ProgressWindow* progressWindow() const;

  // The window's background: the classic system colour of an active window border.
  static QColor backgroundColour() { return QColor(212, 208, 200); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  template <class F>
  void forward(F&& call);

  Diary& diary_;
  Handlers handlers_;
  QWidget* client_ = nullptr;
  QLabel* lblYYYYMM_ = nullptr;
  QLabel* lblTukiKeiTime_ = nullptr;
  QLabel* lblTukiKeiHen_ = nullptr;
  std::array<QPushButton*, 2> cmdTime_{};
  std::array<DayLabel*, 32> days_{};  // index 0 unused
  QPointer<ProgressWindow> progress_;
};

}  // namespace nuvelo::ui
