#pragma once
// The rules of one recorded day, shared by the diary and nuvelo-ledger.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuvelo {

// The entry checks, in the order they run, and their warnings: the entry
// dialog shows them, import refuses a line with them.
inline constexpr char32_t kMinutesInvalid[] = U"「分」に不正な値が含まれています";
inline constexpr char32_t kMinutesRange[] = U"「分」に入力できる値は0～999です";
inline constexpr char32_t kNoteTooLong[] = U"「ひとこと」に入力できる文字数は16文字です";
inline constexpr char32_t kNoteNotFullWidth[] = U"「ひとこと」に全角文字以外のものが含まれています";

// Repetitions: minutes * rate / 60, truncated toward zero, exact in integer
// arithmetic when both are whole numbers (69 minutes at 3000 give 3450);
// otherwise (minutes / 60) * rate in double precision, truncated, stopping at
// the ends of the int64 range.
std::int64_t repetitions(double minutes, double rate);

// Whether the note check lets this character through: its code page 932 code
// must not lie in 0-64 or 91-127.
bool noteCharacterAccepted(char32_t c);

// The first check that the typed texts fail, as its warning; nothing when both pass.
std::optional<std::u32string> entryWarning(std::u32string_view minutes, std::u32string_view note);

// The settings dialog's checks of the repetitions per hour as typed, in the
// order they run: filled in, half-width digits only, 1000 to 4000.
inline constexpr std::int64_t kLeastRhythm = 1000;
inline constexpr std::int64_t kMostRhythm = 4000;
inline constexpr char32_t kNoRhythm[] = U"一時間当たりの遍数が未入力です";
inline constexpr char32_t kBadRhythm[] = U"一時間当たりの遍数に不正な値が含まれています。入力例:3000(半角)";
inline constexpr char32_t kRhythmOutOfRange[] =
    U"適正な一時間当たりの遍数を入力して下さい。最小1000遍、最大4000遍です\r\n入力例:3000。　1000～3999";
// The first of them that the text fails, as its warning; nothing when it passes.
std::optional<std::u32string> rhythmWarning(std::u32string_view typed);

// The stored forms of accepted input: minutes right-aligned in 3, note
// right-trimmed and filled with full-width spaces to 16 (blanks at its start stay).
std::u32string acceptedMinutes(std::u32string_view minutes);
std::u32string acceptedNote(std::u32string_view note);

}  // namespace nuvelo
