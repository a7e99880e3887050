// Shift_JIS codec: decoding never fails, decoded text encodes and decodes back
// to itself, and every byte is accounted for.

#include <cstdint>
#include <string>
#include <string_view>

#include "codepage/sjis.h"
#include "fuzz_check.h"

using namespace nuvelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u32string text = sjis::decode(bytes);  // an exception here aborts: a finding

  // One U+FFFD a byte that is not read: every byte is in exactly one character.
  std::size_t width = 0;
  bool clean = true;
  for (char32_t c : text) {
    if (c == sjis::kReplacement) {
      width += 1;
      clean = false;
    } else {
      width += sjis::encodedWidth(c);
    }
  }
  FUZZ_CHECK(width == bytes.size());

  const std::string encoded = sjis::encode(text);
  if (clean) {
    // Text read from valid bytes writes back to bytes that read as the same text;
    // where the code page has one code a character, to the very same bytes.
    FUZZ_CHECK(sjis::decode(encoded) == text);
    FUZZ_CHECK(encoded.size() == bytes.size());
    FUZZ_CHECK(sjis::encode(sjis::decode(encoded)) == encoded);
  }
  // The entry check's code of each character agrees with its bytes.
  std::size_t at = 0;
  for (char32_t c : text) {
    const std::size_t w = sjis::encodedWidth(c);
    const int code = sjis::characterCode(c);
    if (w == 1) {
      FUZZ_CHECK(code >= 0 && code <= 255 && static_cast<unsigned char>(encoded[at]) == code);
    } else {
      const int pair = static_cast<unsigned char>(encoded[at]) << 8 | static_cast<unsigned char>(encoded[at + 1]);
      FUZZ_CHECK(code < 0 && static_cast<std::uint16_t>(code) == pair);
    }
    at += w;
  }
  FUZZ_CHECK(at == encoded.size());

  // Any code points at all, including ones beyond Unicode, encode without failing.
  std::u32string wide;
  for (std::size_t i = 0; i + 4 <= size; i += 4)
    wide += static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                  static_cast<std::uint32_t>(data[i + 3]) << 24);
  const std::string w = sjis::encode(wide);
  std::size_t expect = 0;
  for (char32_t c : wide) expect += sjis::encodedWidth(c);
  FUZZ_CHECK(w.size() == expect);
  return 0;
}
