#pragma once
// The entry dialog without its widgets: what it shows when it opens, the
// checks that 入力 runs, and the padded values it hands back.

#include <optional>
#include <string>
#include <string_view>

#include "diary/diary.h"
#include "ledger/day_rules.h"
#include "report/messages.h"

namespace nuvelo {

// What the dialog shows for day d of the month shown, from the day as its line
// shows it: the note a save would write (a label only where labels become
// notes). The date carries the month as its days are kept.
EntryForm entryFormFor(const YearMonth& month, int d, const PageDay& day, LabelRule labels);

// 入力: runs the checks in order; the first failure is shown as a warning and
// nothing comes back (the dialog stays open). Otherwise the entry.
std::optional<DayEntry> checkDayEntry(std::u32string_view minutes, std::u32string_view note, Messages& messages);

// The encouragement for a day's minutes; none below 5.
std::optional<std::u32string> encouragementFor(double minutes);

}  // namespace nuvelo
