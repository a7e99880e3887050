#include "recording/day_press.h"

#include <array>
#include <optional>

#include "common/guard.h"
#include "common/text.h"
#include "ledger/month_page.h"
#include "ledger/read_save_db.h"
#include "recording/encouragement.h"

namespace nuvelo {

namespace {

struct Step {
  int minutes;
  const char32_t* text;
};
// Highest first: the first step the day reaches chooses the message.
constexpr std::array<Step, 8> kSteps{{
    {600, U"10時間唱題達成おめでとうございます！＼(^o^)／"},
    {360, U"6時間以上の唱題、すごいですね(^_^)"},
    {240, U"功徳、つきまくり。叶わざるなし"},
    {120, U"素晴らしい一日でしたね。明日からも頑張ってください。"},
    {60, U"やったぁ(^_^)"},
    {30, U"毎日、続けることが大事であり、難しい。"},
    {10, U"今日より明日へ 頑張ろう！"},
    {5, U"千里の道も一歩から"},
}};

}  // namespace

std::optional<std::u32string> encouragementFor(double minutes) {
  for (const Step& s : kSteps)
    if (minutes >= s.minutes) return std::u32string(s.text);
  return std::nullopt;
}

void lblDay_MouseDown(Diary& diary, int day) {
  guarded(diary.messages, U"ｴﾗｰ lblDay_MouseDown", [&] {
    if (day < 1 || day > 31) return;
    // A page that never got built for a real month holds sample or stale lines;
    // saving them would write them into the ledger as if they were days.
    if (!diary.page.builtForRealMonth || !diary.page.line(day).visible) return;

    DiaryState& s = diary.state;
    const std::u32string shown = diary.page.line(day).text;
    s.SelectedDay = charsAt(shown, 1, 2);
    s.SelectedMinutes = charsAt(shown, 6, 8);
    s.SelectedNote = rightChars(shown, 16);

    diary.shell.showEntryDialog(diary);

    // However the dialog was closed, the line is rebuilt from the buffers.
    DayLine& line = diary.page.line(day);
    const std::u32string head = leftChars(line.text, 5);
    const std::int64_t reps = repetitions(valueOf(s.SelectedMinutes), valueOf(s.Rhythm));
    line.text = head + s.SelectedMinutes.str() + U"分 " + repetitionsColumn(reps) + U"遍 " + s.SelectedNote.str();

    const int days = Days_SET(diary);
    writeMonthTotals(diary, minutesOnPage(diary.page, days));

    DayRecords records(static_cast<std::size_t>(days), DayRecord::blank());
    ReadSaveDB(diary, 1, records);

    if (const auto message = encouragementFor(valueOf(s.SelectedMinutes)))
      diary.messages.show(MessageKind::Information, *message);
  });
}

}  // namespace nuvelo
