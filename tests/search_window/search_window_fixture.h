/*
 * Builds a small diary in a temporary folder and drives the real main window over it, with fakes
 * in place of message boxes and dialogs. The constructor writes the settings and year files and
 * fixes the date; start() then loads the diary and shows the main window, and only after that can
 * open() be called, since the main window does not exist before. Year files written between the
 * two calls are there when the search window opens.
 */
#pragma once
// A started diary in its main window on a folder with notes in 1998, 2023
// and 2024, today fixed at 10 March 2024.

#include <QAction>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "progress_window/progress_window_fixture.h"
#include "search_window/search_window.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"

namespace nuvelo::testing {

struct SearchFixture {
  TempFolder tmp;
  RecordedMessages messages;
  FakeWindows windows;
  Diary diary{messages, windows};
  // Declared last so that it is destroyed first, while the diary it was built on still exists.
  std::unique_ptr<ui::FrmMain> main;

  SearchFixture() {
    writeSettingsFile(tmp.path(), {.name = U"見本", .rate = U"3000", .month = U"202403"});
    std::filesystem::create_directories(ledgerFolder(tmp.path()));
    writeYear(1998, monthBytes(1998, 12, {{5, {U"120", U"唱題会"}}}));
    writeYear(2023, monthBytes(2023, 12, {{31, {U" 10", U"大晦日の唱題"}}, {30, {U" 20", U"ＮＨＫ"}}}));
    // Two month blocks joined end to end make one year file. 29 February exists because 2024 is a
    // leap year.
    writeYear(2024, monthBytes(2024, 2, {{29, {U" 60", U"閏日"}}}) +
                        monthBytes(2024, 3, {{1, {U" 15", U"ｶﾅﾀﾞの唱題"}}, {9, {U" 45", U"朝の唱題"}}}));
    // 10 March has no note of its own, which leaves that day free for a test to record.
    diary.today = [] { return *Date::fromYmd(2024, 3, 10); };
  }
  const std::filesystem::path& folder() const { return tmp.path(); }
  std::filesystem::path yearFile(int year) const { return ledgerFilePath(folder(), std::to_string(year)); }
  void writeYear(int year, const std::string& bytes) const { replaceFileAtomically(yearFile(year), bytes); }
  void start() {
    QVERIFY(startDiary(diary, folder()));
    main = std::make_unique<ui::FrmMain>(diary);
    ui::connectToDiary(*main, diary);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
  }
  // 検索 chosen from the main window's menu.
  ui::SearchWindow* open() {
    // The action is looked up by its object name, so a new name in the main window has to be
    // carried over here.
    main->findChild<QAction*>(QStringLiteral("mnuSearch"))->trigger();
    return main->searchWindow();
  }
};

// The dates the window lists, in its order.
inline QStringList listedDates(const ui::SearchWindow* w) {
  QStringList out;
  for (const FoundDay& d : w->found()) out << QString::fromStdString(d.date.iso());
  return out;
}

}  // namespace nuvelo::testing
