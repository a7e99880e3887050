#include "app/main_window_wiring.h"

#include <QPointer>

#include "app/qt_windows.h"
#include "diary/holiday_mode.h"
#include "diary/show_month.h"
#include "progress_window/progress_window.h"
#include "search_window/search_window.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

void connectToDiary(FrmMain& window, Diary& diary, QtMessages* messages, QtWindows* windows) {
  FrmMain* w = &window;
  Diary* d = &diary;
  // A recording writes the month on the page, so only that year's file has changed.
  const auto recorded = [w, d] {
    const std::optional<int> year = shownYear(*d);
    if (!year) return;
    if (ProgressWindow* progress = w->progressWindow()) progress->reloadYear(*year);
    if (SearchWindow* search = w->searchWindow()) search->reloadYear(*year);
  };

  QObject::connect(w, &FrmMain::dayPressed, w, [d, recorded](int day) {
    pressDay(*d, day);
    recorded();
  });
  QObject::connect(w, &FrmMain::monthStepped, w, [d](Step step) { stepMonth(*d, step); });
  QObject::connect(w, &FrmMain::thisMonthChosen, w, [d] { showThisMonth(*d); });
  QObject::connect(w, &FrmMain::menuChosen, w, [w, d](MenuItem item) {
    chooseMenuItem(*d, item);
    // 設定 may have changed the rate the 遍 are counted at.
    if (item != MenuItem::Settings) return;
    if (ProgressWindow* progress = w->progressWindow()) progress->refresh();
    if (SearchWindow* search = w->searchWindow()) search->search();
  });
  QObject::connect(w, &FrmMain::aboutChosen, w, [d] { openAbout(*d); });
  QObject::connect(w, &FrmMain::startMonthChosen, w, [d](StartMonth start) { chooseStartMonth(*d, start); });
  QObject::connect(w, &FrmMain::holidayModeChosen, w, [d](HolidayMode mode) { setHolidayMode(*d, mode); });
  QObject::connect(w, &FrmMain::themeChosen, w, [d](Theme theme) { chooseTheme(*d, theme); });
  QObject::connect(w, &FrmMain::timerRecordChosen, w, [d, recorded] {
    if (recordFromTimer(*d)) recorded();
  });
  QObject::connect(w, &FrmMain::timerClosing, w, [d, recorded] {
    // Asked about timed time, the answer may record it.
    const bool timed = d->timer.hasTime();
    confirmTimerClose(*d);
    if (timed) recorded();
  });

  const QPointer<FrmMain> guarded(w);
  const auto drawPage = [guarded] {
    if (guarded) guarded->render();
  };
  if (messages) {
    messages->setParent(w);
    messages->setBeforeShow(drawPage);
  }
  if (windows) {
    windows->setMainWindow(w);
    windows->setBeforeEntry(drawPage);
    windows->setTheme([d] { return d->state.options.theme; });
  }
}

}  // namespace nuvelo::ui
