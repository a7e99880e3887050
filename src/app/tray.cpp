#include "app/tray.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "app/remind_dialog.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

const QString kNoTray = QStringLiteral("この環境には通知領域がないため使えません");
const QString kNeedsTheIcon =
    QStringLiteral("通知は通知領域のアイコンから出ます。「通知領域に表示」をオンにしてください");

Date dateOf(const QDate& d) { return Date::fromYmd(d.year(), d.month(), d.day()).value_or(Date()); }

QAction* trayItem(QMenu* menu, const char* objectName, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QLatin1String(objectName));
  return a;
}

}  // namespace

DiaryTray::DiaryTray(Diary& diary, QWidget* window)
    : QObject(window),
      diary_(diary),
      window_(window),
      available_(&QSystemTrayIcon::isSystemTrayAvailable),
      now_(&QDateTime::currentDateTime),
      askRemind_(&askRemindTime) {
  setObjectName(QStringLiteral("trayDiary"));
  icon_ = new QSystemTrayIcon(programIcon(), this);
  icon_->setObjectName(QStringLiteral("trayIcon"));
  notify_ = [this](const QString& text) {
    icon_->showMessage(QStringLiteral("Nuvelo"), text, QSystemTrayIcon::Information);
  };

  menu_ = new QMenu(window);
  menu_->setObjectName(QStringLiteral("mnuTray"));
  menu_->setAccessibleName(QStringLiteral("Nuvelo"));
  connect(trayItem(menu_, "trayRecordToday", QStringLiteral("今日を記録")), &QAction::triggered, this, [this] {
    showWindow();
    emit recordTodayChosen();
  });
  connect(trayItem(menu_, "trayTimer", QStringLiteral("唱題ﾀｲﾏｰ")), &QAction::triggered, this, &DiaryTray::timerChosen);
  connect(trayItem(menu_, "trayShow", QStringLiteral("表示")), &QAction::triggered, this, &DiaryTray::showWindow);
  connect(trayItem(menu_, "trayQuit", QStringLiteral("終了")), &QAction::triggered, this, &DiaryTray::quitChosen);
  icon_->setContextMenu(menu_);
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) showWindow();
  });
  connect(icon_, &QSystemTrayIcon::messageClicked, this, &DiaryTray::showWindow);

  showOption_ = new QAction(QStringLiteral("通知領域に表示(&N)"), this);
  showOption_->setObjectName(QStringLiteral("mnuTrayIcon"));
  showOption_->setCheckable(true);
  connect(showOption_, &QAction::triggered, this, &DiaryTray::choose);
  remindOption_ = new QAction(QStringLiteral("通知の時刻…"), this);
  remindOption_->setObjectName(QStringLiteral("mnuRemindTime"));
  connect(remindOption_, &QAction::triggered, this, &DiaryTray::chooseRemindTime);

  check_ = new QTimer(this);
  check_->setObjectName(QStringLiteral("tmrReminder"));
  check_->setInterval(kReminderCheck);
  connect(check_, &QTimer::timeout, this, [this] {
    refresh();
    checkReminder();
  });
  refresh();
}

void DiaryTray::setAvailability(Availability available) {
  available_ = std::move(available);
  refresh();
}

void DiaryTray::setClock(Clock now) {
  now_ = std::move(now);
  refresh();
}

void DiaryTray::setNotifier(Notifier notify) { notify_ = std::move(notify); }

bool DiaryTray::active() const { return diary_.state.options.trayIcon && available(); }

std::optional<std::int64_t> DiaryTray::todayMinutes() const {
  return recordedMinutes(diary_.state.folder, dateOf(now_().date()));
}

QString DiaryTray::toolTip() const {
  const std::optional<std::int64_t> minutes = todayMinutes();
  return minutes ? QStringLiteral("Nuvelo 今日の唱題 %1分").arg(*minutes) : QStringLiteral("Nuvelo");
}

void DiaryTray::refresh() {
  const bool there = available();
  const bool on = active();
  // The check mark is the kept option only where it can take effect.
  showOption_->setChecked(on);
  showOption_->setEnabled(there);
  showOption_->setToolTip(there ? QStringLiteral("通知領域にアイコンを表示し、閉じても終了しません") : kNoTray);
  remindOption_->setEnabled(on);
  remindOption_->setToolTip(!there ? kNoTray : on ? QStringLiteral("今日の唱題を知らせる時刻") : kNeedsTheIcon);
  if (on) icon_->setToolTip(toolTip());
  icon_->setVisible(on);
  // Kept on, the checks run even without a tray: started at login, the diary
  // may come up before the desktop's panel does, and the icon shows once it is there.
  const bool kept = diary_.state.options.trayIcon;
  if (kept && !check_->isActive()) check_->start();
  if (!kept) check_->stop();
}

void DiaryTray::checkReminder() {
  if (!active()) return;
  const QDateTime now = now_();
  const Date today = dateOf(now.date());
  const TimeOfDay time{now.time().hour(), now.time().minute()};
  const std::optional<TimeOfDay>& at = diary_.state.options.remindAt;
  // Reads the file only when the clock says it may be due; an unreadable file reminds of nothing.
  if (!reminderDue(today, time, reminder_.lastReminded(), 0, at)) return;
  const std::optional<std::int64_t> minutes = recordedMinutes(diary_.state.folder, today);
  if (minutes && reminder_.check(today, time, *minutes, at)) notify_(toQString(kReminderText));
}

bool DiaryTray::hideWindow() {
  if (!active() || !window_) return false;
  window_->hide();
  if (!toldWhereItWent_) {
    toldWhereItWent_ = true;
    notify_(QString::fromUtf8(kHiddenToTray));
  }
  return true;
}

void DiaryTray::showWindow() {
  if (!window_) return;
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void DiaryTray::windowClosing() {
  check_->stop();
  icon_->hide();
  if (window_ && window_->isHidden()) QCoreApplication::quit();
}

void DiaryTray::choose(bool shown) {
  setTrayIcon(diary_, shown && available());
  // Off while hidden would leave no way back to the window.
  if (!active() && window_ && window_->isHidden()) showWindow();
  refresh();
  checkReminder();
}

void DiaryTray::chooseRemindTime() {
  const std::optional<std::optional<TimeOfDay>> answer = askRemind_(diary_.state.options.remindAt, window_);
  if (!answer) return;
  setRemindTime(diary_, *answer);
  refresh();
  checkReminder();
}

}  // namespace nuvelo::ui
