#include "common/sjis.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace nuvelo::sjis {
namespace {

// Code page 932 is small and fixed, so it is read out of iconv once into two
// tables; every conversion afterwards is plain indexing.
struct Tables {
  std::array<char32_t, 256> single{};                            // lead byte alone; 0 = not a single-byte character
  std::vector<char32_t> pair = std::vector<char32_t>(65536, 0);  // lead*256+trail; 0 = undefined
  std::vector<std::uint16_t> reverse = std::vector<std::uint16_t>(65536, 0);  // BMP char -> code; 0 = none
  std::array<bool, 256> isLead{};
};

char32_t convertOne(iconv_t cd, const char* bytes, std::size_t len) {
  char in[2] = {bytes[0], len > 1 ? bytes[1] : '\0'};
  char* inp = in;
  std::size_t inLeft = len;
  char32_t out[4] = {};
  char* outp = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return 0;
  if (sizeof out - outLeft != sizeof(char32_t)) return 0;
  return out[0];
}

Tables build() {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr): iconv's error value
    throw std::runtime_error("iconv: CP932 is not available");
  Tables t;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char32_t u = convertOne(cd, &c, 1);
    if (u != 0 || b == 0)
      t.single[b] = u;
    else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
      t.isLead[b] = true;
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!t.isLead[lead]) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t u = convertOne(cd, two, 2);
      if (u != 0) t.pair[lead * 256 + trail] = u;
    }
  }
  iconv_close(cd);

  // The reverse direction comes from iconv as well, so that characters with two
  // codes (NEC and IBM duplicates) encode the way the code page prefers.
  iconv_t back = iconv_open("CP932", "UTF-32LE");
  if (back == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
    throw std::runtime_error("iconv: CP932 is not available");
  auto encodeOne = [&](char32_t u) -> std::uint16_t {
    char32_t in[1] = {u};
    char* inp = reinterpret_cast<char*>(in);
    std::size_t inLeft = sizeof in;
    unsigned char out[4] = {};
    char* outp = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    iconv(back, nullptr, nullptr, nullptr, nullptr);
    if (iconv(back, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) return 0;
    const std::size_t n = sizeof out - outLeft;
    if (n == 1) return static_cast<std::uint16_t>(0x100 | out[0]);  // marks a single byte
    if (n == 2) return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    return 0;
  };
  std::vector<char32_t> seen;
  for (int b = 0; b < 256; ++b)
    if (t.single[b] != 0 || b == 0) seen.push_back(t.single[b]);
  for (int code = 0; code < 65536; ++code)
    if (t.pair[code] != 0) seen.push_back(t.pair[code]);
  for (char32_t u : seen)
    if (u < 0x10000 && t.reverse[u] == 0) t.reverse[u] = encodeOne(u);
  iconv_close(back);
  return t;
}

const Tables& tables() {
  static const Tables t = build();
  return t;
}

}  // namespace

std::u32string decode(std::string_view bytes) {
  const Tables& t = tables();
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (t.isLead[b] && i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      const char32_t u = t.pair[b * 256 + trail];
      if (u != 0) {
        out += u;
        ++i;
        continue;
      }
      out += kReplacement;
      continue;
    }
    if (t.isLead[b] || (t.single[b] == 0 && b != 0)) {
      out += kReplacement;
      continue;
    }
    out += t.single[b];
  }
  return out;
}

namespace {
std::uint16_t codeOf(char32_t c) {
  if (c >= 0x10000) return 0;
  return tables().reverse[c];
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
