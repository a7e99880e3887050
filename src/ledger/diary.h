#pragma once
// The diary's shared state and the month page model, owned in one place and
// passed to every routine that needs them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "calendar/special_days.h"
#include "common/messages.h"
#include "common/text.h"

namespace nuvelo {

struct DiaryState {
  FixedText<6> CurrentYearMonth;  // YYYYMM of the month shown
  FixedText<4> Rhythm;            // repetitions per hour
  std::int16_t DaysInMonth = 0;
  std::filesystem::path AppFolder;  // the current folder at start-up
  std::int16_t SettingsCancelled = 0;
  FixedText<2> SelectedDay;
  FixedText<3> SelectedMinutes;
  FixedText<16> SelectedNote;
  std::filesystem::path HelpFile;
  SpecialDays specialDays;
};

enum class LineColour { Black, Red, Blue };

struct DayLine {
  std::u32string text;  // 33 characters once built
  LineColour colour = LineColour::Black;
  bool visible = true;
};

// What the main window draws and what a save reads back.
struct MonthPage {
  MonthPage();
  std::u32string caption;           // lblYYYYMM
  std::array<DayLine, 32> lines;    // lblDay 1-31; index 0 unused
  std::u32string totalTime;         // lblTukiKeiTime
  std::u32string totalRepetitions;  // lblTukiKeiHen
  // True once the page has been built completely for a real month (01-12);
  // until then the lines may hold sample or stale text and nothing is saved from them.
  bool builtForRealMonth = false;

  DayLine& line(int d) { return lines.at(static_cast<std::size_t>(d)); }
  const DayLine& line(int d) const { return lines.at(static_cast<std::size_t>(d)); }
};

struct Diary;

// What the windows provide to the domain: modal dialogs and closing the main window.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void showEntryDialog(Diary& diary) = 0;     // frm入力, modal
  virtual void showSettingsDialog(Diary& diary) = 0;  // frm設定, modal
  virtual void showAboutDialog(Diary& diary) = 0;     // frmAbout, modal
  virtual void closeMainWindow() = 0;
};

struct Diary {
  Diary(Messages& m, Shell& s) : messages(m), shell(s) {}
  DiaryState state;
  MonthPage page;
  Messages& messages;
  Shell& shell;
  bool mainWindowClosed = false;

  void closeMainWindow() {
    mainWindowClosed = true;
    shell.closeMainWindow();
  }
};

}  // namespace nuvelo
