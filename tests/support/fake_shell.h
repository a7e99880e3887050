#pragma once
// A Shell for domain tests: each dialog runs a test-supplied action.

#include <functional>

#include "ledger/diary.h"

namespace nuvelo::testing {

class FakeShell : public Shell {
 public:
  std::function<void(Diary&)> onEntry, onSettings, onAbout;
  int entryShown = 0, settingsShown = 0, aboutShown = 0, closed = 0;

  void showEntryDialog(Diary& d) override {
    ++entryShown;
    if (onEntry) onEntry(d);
  }
  void showSettingsDialog(Diary& d) override {
    ++settingsShown;
    if (onSettings) onSettings(d);
  }
  void showAboutDialog(Diary& d) override {
    ++aboutShown;
    if (onAbout) onAbout(d);
  }
  void closeMainWindow() override { ++closed; }
};

}  // namespace nuvelo::testing
