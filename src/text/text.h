#pragma once
// Text helpers of the diary. Texts are std::u32string, one element a character,
// so widths below always count characters, never bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nuvelo {

inline constexpr char32_t kHalfSpace = U' ';
inline constexpr char32_t kFullSpace = U'\u3000';

// Half-width or full-width space.
constexpr bool isBlank(char32_t c) { return c == kHalfSpace || c == kFullSpace; }

// Cut to the first `width` characters, or fill on the right with half-width spaces.
std::u32string fixedText(std::u32string_view text, std::size_t width);

// A text field that always holds exactly `Width` characters.
template <std::size_t Width>
class FixedText {
 public:
  FixedText() : value_(Width, kHalfSpace) {}
  FixedText(std::u32string_view text) : value_(fixedText(text, Width)) {}  // NOLINT: assignment form
  FixedText& operator=(std::u32string_view text) {
    value_ = fixedText(text, Width);
    return *this;
  }
  const std::u32string& str() const { return value_; }
  operator std::u32string_view() const { return value_; }  // NOLINT
  static constexpr std::size_t width() { return Width; }
  bool operator==(const FixedText&) const = default;

 private:
  std::u32string value_;
};

// Both blanks removed at both ends.
std::u32string trim(std::u32string_view text);
// Both blanks removed at the end only.
std::u32string rtrim(std::u32string_view text);
bool isBlankText(std::u32string_view text);

// First / last n characters (all of the text when it is shorter).
std::u32string leftChars(std::u32string_view text, std::size_t n);
std::u32string rightChars(std::u32string_view text, std::size_t n);
// Characters from..to, counted from 1 and inclusive, as the day-line layout names them.
std::u32string charsAt(std::u32string_view text, std::size_t from, std::size_t to);

// The number that the beginning of the text spells: blanks are skipped, an
// optional sign, digits, a decimal point and an exponent are read up to the
// first character that cannot continue the number. Blank text, or text that
// starts with anything else, has the value 0.
double valueOf(std::u32string_view text);
// valueOf() truncated toward zero into an integer, saturating at the int64 range.
std::int64_t integerValueOf(std::u32string_view text);

// Whether the text, with blanks around it allowed, is one decimal number:
// optional sign, digits with an optional decimal point, optional exponent
// (e/E, optional sign, digits). Blank text and text with letters are not numbers.
bool readsAsNumber(std::u32string_view text);

// Plain digits, a minus sign when negative; no blanks, leading zeros or separators.
std::u32string decimalText(std::int64_t n);
// At least `digits` digits, zero-filled on the left ("00", "0000" patterns).
std::u32string zeroPadded(std::int64_t n, int digits);
// Digits grouped in threes with commas, at least one digit: the "#,###,##0"
// and "###,###,##0" patterns (0 -> "0", 1234567 -> "1,234,567").
std::u32string groupedText(std::int64_t n);

// Every character a half-width digit 0-9 (the text as typed, untrimmed). Empty text passes.
bool allHalfWidthDigits(std::u32string_view text);

// UTF-8 <-> characters, for literals, widgets and logs.
std::u32string fromUtf8(std::string_view utf8);
std::string toUtf8(std::u32string_view text);

}  // namespace nuvelo
