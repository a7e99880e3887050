#pragma once
// The entry dialog without its widgets: what it shows when it opens, the
// checks that 入力 runs, and the padded values it hands back.

#include <optional>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "diary/diary.h"

namespace nuvelo {

inline constexpr char32_t kMinutesInvalid[] = U"「分」に不正な値が含まれています";
inline constexpr char32_t kMinutesRange[] = U"「分」に入力できる値は0～999です";
inline constexpr char32_t kNoteTooLong[] = U"「ひとこと」に入力できる文字数は16文字です";
inline constexpr char32_t kNoteNotFullWidth[] = U"「ひとこと」に全角文字以外のものが含まれています";

// What the dialog shows for day d of the month shown, from the day as its line shows it.
EntryForm entryFormFor(std::u32string_view yearMonth, int d, const PageDay& day);

// Whether the note check lets this character through: its code page 932 code
// must not lie in 0-64 or 91-127.
bool noteCharacterAccepted(char32_t c);

// The first check that the typed texts fail, as its warning; nothing when both pass.
std::optional<std::u32string> entryWarning(std::u32string_view minutes, std::u32string_view note);

// The stored forms of accepted input: minutes right-aligned in 3, note
// right-trimmed and filled with full-width spaces to 16 (blanks at its start stay).
std::u32string acceptedMinutes(std::u32string_view minutes, Messages& messages);
std::u32string acceptedNote(std::u32string_view note, Messages& messages);

// 入力: runs the checks in order; the first failure is shown as a warning and
// nothing comes back (the dialog stays open). Otherwise the entry.
std::optional<DayEntry> checkDayEntry(std::u32string_view minutes, std::u32string_view note, Messages& messages);

// The encouragement for a day's minutes; none below 5.
std::optional<std::u32string> encouragementFor(double minutes);

}  // namespace nuvelo
