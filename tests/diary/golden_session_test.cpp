// One session on a folder with real files, end to end: what the diary shows
// and writes must equal what it showed and wrote when this was first recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "diary/day_entry.h"
#include "diary/diary.h"
#include "platform/atomic_file.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;

const fs::path kGolden = fs::path(NUVELO_TEST_DATA) / "golden";

const char* kindName(MessageKind k) {
  switch (k) {
    case MessageKind::Critical:
      return "critical";
    case MessageKind::Warning:
      return "warning";
    case MessageKind::Information:
      return "information";
    case MessageKind::None:
      break;
  }
  return "none";
}

const char* colourName(LineColour c) { return c == LineColour::Red ? "red" : c == LineColour::Blue ? "blue" : "black"; }

class GoldenSession : public ::testing::Test {
 protected:
  GoldenSession() { fs::copy(kGolden / "before", folder.path(), fs::copy_options::recursive); }

  // The messages since the last step and the whole page, as text.
  void step(const char* what) {
    out << "== " << what << "\n";
    for (; seen < messages.entries.size(); ++seen) {
      const auto& e = messages.entries[seen];
      out << "message " << kindName(e.kind) << " [" << toUtf8(e.title) << "] " << toUtf8(e.text) << "\n";
    }
    out << "caption " << toUtf8(diary.page.caption.value_or(U"")) << "\n";
    for (int d = 1; d <= 31; ++d) {
      const PageDay& day = diary.page.day(d);
      out << "line " << d << " " << (day.visible ? "shown" : "hidden") << " " << colourName(day.colour) << " |"
          << toUtf8(dayLineText(d, day)) << "|\n";
    }
    out << "total " << toUtf8(diary.page.totalTime.value_or(U"")) << " / "
        << toUtf8(diary.page.totalRepetitions.value_or(U"")) << "\n";
  }
  void entering(std::u32string minutes, std::u32string note) {
    windows.onEntry = [minutes, note](const EntryForm&, Messages& m) { return checkDayEntry(minutes, note, m); };
  }

  testing::TempFolder folder;
  RecordedMessages messages;
  testing::FakeWindows windows;
  Diary diary{messages, windows};
  std::ostringstream out;
  std::size_t seen = 0;
};

TEST_F(GoldenSession, ShowsWritesAndSaysWhatItDidBefore) {
  ASSERT_TRUE(startDiary(diary, folder.path()));
  step("start");
  entering(U"120", U"素晴らしい一日");
  pressDay(diary, 5);
  step("record 5: 120 素晴らしい一日");
  entering(U"69", U"");
  pressDay(diary, 23);
  step("record 23: 69, no note");
  // 入力 on what the dialog opened with: the day is saved again as it stood,
  // and the save takes the labels of the month's other days with it.
  windows.onEntry = [](const EntryForm& form, Messages& m) { return checkDayEntry(form.minutes, form.note, m); };
  pressDay(diary, 14);
  step("press 14, 入力 as it opened");
  stepMonth(diary, Step::Next);
  step("next month");
  pressDay(diary, 2);
  step("press 2, 入力 as it opened");
  stepMonth(diary, Step::Previous);
  stepMonth(diary, Step::Previous);
  step("previous month twice");
  chooseMenuItem(diary, MenuItem::CumulativeTotals);
  step("cumulative totals");

  EXPECT_EQ(out.str(), readWholeFile(kGolden / "session.txt").value_or("<missing>"));
  for (const char* file : {"NUVELO.INI", "REDOZAV/1998.pelrin", "REDOZAV/1999.pelrin", "REDOZAV/2000.pelrin"})
    EXPECT_EQ(readWholeFile(folder.path() / file), readWholeFile(kGolden / "after" / file)) << file;
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 5u);  // NUVELO.INI, REDOZAV and its three year files: nothing else was made
}

}  // namespace
}  // namespace nuvelo
