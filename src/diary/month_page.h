#pragma once
// The month page: what the main window draws and what a save writes back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/year_month.h"

namespace nuvelo {

enum class LineColour { Black, Red, Blue };

// One day line, as its parts. Until a build or a recording writes it the
// window shows it empty.
struct PageDay {
  bool written = false;
  int weekday = 0;               // 1 = Sunday ... 7 = Saturday
  std::u32string minutes;        // 3 characters, as stored ("005", " 69", "   ")
  std::int64_t repetitions = 0;  // for the minutes at the rate of the build
  std::u32string note;           // 16 characters, full-width fill
  std::u32string label;          // a special day's label shown instead of a blank note, or empty
  LineColour colour = LineColour::Black;
  bool visible = true;
  bool today = false;  // the system's local date falls on this line
  // What the build found the day to be, whether or not a note hides its label.
  bool holiday = false;            // red as a national holiday (a substitute one too)
  std::u32string holidayName;      // empty when unknown
  std::u32string anniversaryName;  // of the label shown, when it names one
};

// What becomes of a label shown on a day without a note. Stored files rely on
// the fixed table's rule: the next save of the month makes it that day's note.
// Under the law the names are the law's, not the user's: they stay labels.
enum class LabelRule { BecomesNote, StaysLabel };

struct MonthPage {
  std::optional<std::u32string> caption;           // lblYYYYMM
  std::array<PageDay, 32> days{};                  // lblDay 1-31; index 0 unused
  std::optional<std::u32string> totalTime;         // lblTukiKeiTime
  std::optional<std::u32string> totalRepetitions;  // lblTukiKeiHen
  // True once the page has been built completely for a real month (01-12);
  // until then its days may be unwritten or stale and nothing is saved from them.
  bool builtForRealMonth = false;
  LabelRule labels = LabelRule::BecomesNote;  // set by the build, from the holiday mode

  PageDay& day(int d) { return days.at(static_cast<std::size_t>(d)); }
  const PageDay& day(int d) const { return days.at(static_cast<std::size_t>(d)); }
};

// The note a day line shows: the special day's label on a day without a note.
std::u32string shownNote(const PageDay& day);

// The note a save writes for a day: its own, or under LabelRule::BecomesNote
// the label it shows. The entry dialog offers the same note.
std::u32string noteToSave(const PageDay& day, LabelRule rule);

// The 33-character line of day d: day 1-2, weekday 3-5, minutes 6-8, "分 ",
// repetitions 11-15, "遍 ", note 18-33.
std::u32string dayLineText(int d, const PageDay& day);

// The repetitions column: right-aligned in 5 characters; a count of more than
// five digits shows its first five.
std::u32string repetitionsColumn(std::int64_t reps);

// What a line's colour and marks say, in words, for a screen reader:
// 「日曜、祝日: 憲法記念日、記念日: ｒｕｒｉの日、今日」; empty for an ordinary day.
std::u32string dayDescription(const PageDay& day);

// Sum of the minutes of days 1 to `days`.
std::int64_t minutesOnPage(const MonthPage& page, int days);

// Rewrites the two month totals from a month's minute total at `rate` per hour.
void writeMonthTotals(MonthPage& page, std::int64_t minuteTotal, double rate);

}  // namespace nuvelo
