#pragma once
// 通知領域に表示: the diary's icon in the notification area, with today's
// minutes in its tooltip and a menu (今日を記録, 唱題ﾀｲﾏｰ, 表示, 終了); while it
// is shown, the main window's close box hides the window there. The daily
// reminder (通知の時刻…) speaks through the icon: a check every 30 seconds
// against the wall clock, so a time passed while the computer slept is caught
// when it wakes. Where the desktop has no notification area both options say
// so and stay off.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "calendar/time_of_day.h"
#include "diary/diary.h"
#include "diary/reminder.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace nuvelo::ui {

class DiaryTray : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::seconds kReminderCheck{30};

  // What the tray asks of the desktop and the user; tests put their own in its place.
  using Availability = std::function<bool()>;
  using Clock = std::function<QDateTime()>;
  using Notifier = std::function<void(const QString& text)>;
  using RemindAsker = std::function<std::optional<std::optional<TimeOfDay>>(std::optional<TimeOfDay>, QWidget*)>;

  // `window` is the main window it hides and shows; the tray lives as its child.
  DiaryTray(Diary& diary, QWidget* window);

  void setAvailability(Availability available);
  void setClock(Clock now);
  void setNotifier(Notifier notify);
  void setRemindAsker(RemindAsker ask) { askRemind_ = std::move(ask); }

  // The main menu's items: 通知領域に表示(&N) (checkable) and 通知の時刻….
  QAction* showOption() const { return showOption_; }
  QAction* remindOption() const { return remindOption_; }
  QSystemTrayIcon* icon() const { return icon_; }
  QMenu* menu() const { return menu_; }

  bool available() const { return available_(); }
  // The option is on and the desktop has a notification area: the icon is shown.
  bool active() const;
  QString toolTip() const;

  // The close box: while active, hides the window instead (the first time
  // saying where it went) and returns true.
  bool hideWindow();
  // The icon, its tooltip and the two menu items again, from the options, today and the desktop.
  void refresh();
  // Shows the reminder when it is due (reminderDue), once a day.
  void checkReminder();
  // 表示: the main window back on screen, in front.
  void showWindow();
  // The main window is about to close for good: the icon goes. Closed from
  // the tray while hidden, the window was not the last one on screen, which
  // is when Qt ends the program by itself, so the program is ended here.
  void windowClosing();

 signals:
  void recordTodayChosen();  // 今日を記録
  void timerChosen();        // 唱題ﾀｲﾏｰ
  void quitChosen();         // 終了

 private:
  void choose(bool shown);
  void chooseRemindTime();
  std::optional<std::int64_t> todayMinutes() const;

  Diary& diary_;
  QPointer<QWidget> window_;
  Availability available_;
  Clock now_;
  Notifier notify_;
  RemindAsker askRemind_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* showOption_ = nullptr;
  QAction* remindOption_ = nullptr;
  QTimer* check_ = nullptr;
  DailyReminder reminder_;
  bool toldWhereItWent_ = false;
};

// The first hide's message, and the reminder's.
inline constexpr char kHiddenToTray[] =
    "Nuvelo は通知領域で動いています。アイコンから開けます。終わるにはアイコンのメニューの「終了」を選んでください。";

}  // namespace nuvelo::ui
