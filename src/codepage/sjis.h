#pragma once
// Shift_JIS as code page 932, the encoding of every file the diary keeps.

#include <string>
#include <string_view>

namespace nuvelo::sjis {

inline constexpr char32_t kReplacement = U'\uFFFD';

// Bytes -> characters. A byte that starts no character, or a lead byte whose
// pair is undefined, becomes one U+FFFD, and the byte after such a lead byte is
// read again on its own; so every undefined byte is one character of width 1
// and a field's byte width can always be accounted for.
std::u32string decode(std::string_view bytes);

// Characters -> bytes. A character the code page cannot hold becomes '?'.
std::string encode(std::u32string_view text);

// Bytes one character takes in code page 932 (1 or 2); '?' counts as 1.
std::size_t encodedWidth(char32_t c);

// Code of one character as the entry dialog checks it: a single byte is its
// value 0-255; a double-byte character is lead*256 + trail read as a signed
// 16-bit number (always negative). A character outside the code page gives
// the code of '?' (63).
int characterCode(char32_t c);

}  // namespace nuvelo::sjis
