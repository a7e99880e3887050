#pragma once
// DiaryWindows for domain tests: each dialog runs a test-supplied answer.

#include <functional>
#include <optional>
#include <vector>

#include "diary/diary.h"

namespace nuvelo::testing {

class FakeWindows : public DiaryWindows {
 public:
  // By default the entry dialog is closed by its close box, the settings
  // dialog cancelled and About closed.
  std::function<std::optional<DayEntry>(const EntryForm&, Messages&)> onEntry;
  std::function<SettingsResult(Diary&)> onSettings;
  std::function<void(Diary&)> onAbout;
  int entryShown = 0, settingsShown = 0, aboutShown = 0, closed = 0;
  std::vector<EntryForm> entryForms;  // what each entry dialog showed

  std::optional<DayEntry> askDayEntry(const EntryForm& form, Messages& messages) override {
    ++entryShown;
    entryForms.push_back(form);
    return onEntry ? onEntry(form, messages) : std::nullopt;
  }
  SettingsResult askSettings(Diary& d) override {
    ++settingsShown;
    return onSettings ? onSettings(d) : SettingsResult::Cancelled;
  }
  void showAbout(Diary& d) override {
    ++aboutShown;
    if (onAbout) onAbout(d);
  }
  void closeMainWindow() override { ++closed; }
};

}  // namespace nuvelo::testing
