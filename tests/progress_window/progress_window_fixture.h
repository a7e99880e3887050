#pragma once
// A started diary on a folder with records in 2023 and 2024, today fixed at
// 10 March 2024, its main window shown.

#include <QAction>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "progress_window/progress_window.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"

namespace nuvelo::testing {

// One month block: days 1.. with these minutes (3 characters) and notes.
inline std::string monthBytes(int year, int month,
                              const std::map<int, std::pair<std::u32string, std::u32string>>& days) {
  DayRecords records(static_cast<std::size_t>(daysInMonth(year, month)), DayRecord::blank());
  for (auto& r : records) r.Month = zeroPadded(month, 2);
  for (const auto& [d, entry] : days) {
    records[static_cast<std::size_t>(d - 1)].Minutes = entry.first;
    std::u32string note = entry.second;
    note.resize(16, kFullSpace);
    records[static_cast<std::size_t>(d - 1)].Note = note;
  }
  std::string out;
  for (const DayRecord& r : records) out += encodeRecord(r);
  return out;
}

struct ProgressFixture {
  TempFolder tmp;
  RecordedMessages messages;
  FakeWindows windows;
  Diary diary{messages, windows};
  std::unique_ptr<ui::FrmMain> main;

  ProgressFixture() {
    writeSettingsFile(tmp.path(), {.name = U"見本", .month = U"202403"});
    std::filesystem::create_directories(ledgerFolder(tmp.path()));
    replaceFileAtomically(ledgerFilePath(tmp.path(), "2023"), monthBytes(2023, 12, {{31, {U" 10", U"大晦日"}}}));
    replaceFileAtomically(ledgerFilePath(tmp.path(), "2024"),
                          monthBytes(2024, 2, {{28, {U" 30", U""}}, {29, {U" 60", U"閏日"}}}) +
                              monthBytes(2024, 3, {{1, {U"120", U""}}, {9, {U" 45", U"朝の唱題"}}}));
    diary.today = [] { return *Date::fromYmd(2024, 3, 10); };
  }
  // Starts the diary and shows its main window, connected to it.
  void start() {
    QVERIFY(startDiary(diary, tmp.path()));
    main = std::make_unique<ui::FrmMain>(diary);
    ui::connectToDiary(*main, diary);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
  }
  std::string settingsBytes() const { return readWholeFile(settingsPath(tmp.path())).value_or("<none>"); }
};

inline QString figure(const ui::ProgressWindow* w, ui::Figure f) { return w->figureLabel(f)->text(); }

// 記録の推移 opened from the main window's menu, or null.
inline ui::ProgressWindow* openFromMenu(ProgressFixture& f) {
  auto* action = f.main->findChild<QAction*>(QStringLiteral("mnuProgress"));
  if (!action) return nullptr;
  action->trigger();
  return f.main->progressWindow();
}

}  // namespace nuvelo::testing
