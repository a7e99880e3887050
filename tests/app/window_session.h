#pragma once
// A diary on a fresh folder in the main window, wired to the diary as the
// program wires it, with "today" and the timer's clock fixed by the test.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "app/qt_windows.h"
#include "diary/day_entry.h"
#include "diary/diary.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/fake_clock.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

namespace nuvelo::testing {

inline Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d).value(); }

inline const std::string kSettings = settingsFileBytes({});

// The messages and windows a session is connected to: only the program's own
// boxes and dialogs draw the page before they open.
inline ui::QtMessages* qtMessages(ui::QtMessages& m) { return &m; }
inline ui::QtMessages* qtMessages(Messages&) { return nullptr; }
inline ui::QtWindows* qtWindows(ui::QtWindows& w) { return &w; }
inline ui::QtWindows* qtWindows(DiaryWindows&) { return nullptr; }

// Its page built for `yearMonth` on the fixed `today`.
template <class SessionMessages, class SessionWindows>
struct BasicSession {
  TempFolder folder;
  SessionMessages messages;
  SessionWindows shell;
  Diary diary{messages, shell};
  std::shared_ptr<FakeClock> clock = fakeClock();
  Date today;
  std::unique_ptr<ui::FrmMain> window;

  explicit BasicSession(const char32_t* yearMonth, Date fixedToday = ymd(1998, 12, 20)) : today(fixedToday) {
    std::filesystem::create_directory(ledgerFolder(folder.path()));
    replaceFileAtomically(settingsPath(folder.path()), kSettings);
    diary.state.folder = folder.path();
    diary.state.rate = 3000;
    diary.state.yearMonth = YearMonth::fromSetting(yearMonth);
    diary.today = [this] { return today; };
    diary.timer = ChantingTimer(clock);
    rebuildMonthPage(diary);
    window = std::make_unique<ui::FrmMain>(diary);
    ui::connectToDiary(*window, diary, qtMessages(messages), qtWindows(shell));
    window->show();
    window->activateWindow();
  }
  bool active() const { return QTest::qWaitForWindowActive(window.get()); }
  // The fake entry dialog confirmed with 入力 as it opened.
  void confirmingPrefill() {
    shell.onEntry = [](const EntryForm& form, Messages& m) { return checkDayEntry(form.minutes, form.note, m); };
  }
  void typing(std::u32string minutes, std::u32string note) {
    shell.onEntry = [minutes, note](const EntryForm&, Messages& m) { return checkDayEntry(minutes, note, m); };
  }
  QString caption() const { return window->findChild<QLabel*>("lblYYYYMM")->text(); }
  QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
  QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
  std::string settingsBytes() const { return readWholeFile(settingsPath(folder.path())).value_or("<none>"); }
};

// Boxes and dialogs that only record what they were asked.
using Session = BasicSession<RecordedMessages, FakeWindows>;
// The program's own boxes and dialogs, to be answered on screen.
using QtSession = BasicSession<ui::QtMessages, ui::QtWindows>;

// The key goes where the keyboard would send it: to the widget with the focus.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w);
  QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
}

inline QString focused() {
  QWidget* w = QApplication::focusWidget();
  return w ? w->objectName() : QStringLiteral("<none>");
}

inline QString line(int d) { return QStringLiteral("lblDay(%1)").arg(d); }

}  // namespace nuvelo::testing
