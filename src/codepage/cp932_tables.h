#pragma once
// Code page 932 as compiled-in data, written by src/codepage/gen_cp932_tables.py.

#include <array>
#include <cstdint>

namespace nuvelo::sjis::cp932 {

inline constexpr int kTrailFirst = 0x40;
inline constexpr int kTrailCount = 0xFC - kTrailFirst + 1;
inline constexpr std::uint16_t kNoCharacter = 0xFFFF;

// Byte alone -> code point; kNoCharacter for lead bytes and undefined bytes.
extern const std::array<std::uint16_t, 256> kSingle;
// Byte -> its row in kPair plus one; 0 when it leads no pair.
extern const std::array<std::uint8_t, 256> kLeadRow;
// [row][trail - kTrailFirst] -> code point; 0 when the pair is undefined.
extern const std::array<std::uint16_t, kTrailCount> kPair[];

// High byte of a BMP code point -> its row in kEncode (row 0 is empty).
extern const std::array<std::uint8_t, 256> kEncodePage;
// [row][low byte] -> code: 0 none, 0x100 | byte for a single byte, lead << 8 | trail for a pair.
extern const std::array<std::uint16_t, 256> kEncode[];

}  // namespace nuvelo::sjis::cp932
