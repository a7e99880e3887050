#include "codepage/sjis.h"

#include <cstdint>

#include "codepage/cp932_tables.h"

namespace nuvelo::sjis {

std::u32string decode(std::string_view bytes) {
  using namespace cp932;
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const int row = kLeadRow[b];
    if (row != 0 && i + 1 < bytes.size()) {
      const int trail = static_cast<unsigned char>(bytes[i + 1]) - kTrailFirst;
      const char32_t u = trail >= 0 && trail < kTrailCount ? kPair[row - 1][trail] : 0;
      if (u != 0) {
        out += u;
        ++i;
        continue;
      }
      out += kReplacement;
      continue;
    }
    if (kSingle[b] == kNoCharacter) {
      out += kReplacement;
      continue;
    }
    out += static_cast<char32_t>(kSingle[b]);
  }
  return out;
}

namespace {
std::uint16_t codeOf(char32_t c) {
  if (c >= 0x10000) return 0;
  return cp932::kEncode[cp932::kEncodePage[c >> 8]][c & 0xFF];
}
}  // namespace

std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : text) {
    const std::uint16_t code = codeOf(c);
    if (code == 0) {
      out += '?';
    } else if (code & 0x100 && code < 0x200) {
      out += static_cast<char>(code & 0xFF);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return out;
}

std::size_t encodedWidth(char32_t c) {
  const std::uint16_t code = codeOf(c);
  return (code == 0 || (code & 0x100 && code < 0x200)) ? 1 : 2;
}

int characterCode(char32_t c) {
  const std::uint16_t code = codeOf(c);
  if (code == 0) return '?';
  if (code & 0x100 && code < 0x200) return code & 0xFF;
  return static_cast<std::int16_t>(code);
}

}  // namespace nuvelo::sjis
