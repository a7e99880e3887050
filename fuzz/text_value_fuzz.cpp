// Values of texts: valueOf, integerValueOf and readsAsNumber on any text. A text
// that reads as a number must have the value strtod gives for it.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "text/text.h"

using namespace nuvelo;

namespace {

// Bytes -> characters: most bytes pick a character that matters to number
// syntax (so the fuzzer spends its time there), the others pass as UTF-8.
std::u32string textOf(const std::uint8_t* data, std::size_t size) {
  static constexpr char32_t kAlphabet[] = U"0123456789+-.eE \u3000\t\uFF11x";
  constexpr std::size_t n = sizeof kAlphabet / sizeof kAlphabet[0] - 1;
  std::u32string out;
  std::string rest;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 0xC0)
      out += kAlphabet[data[i] % n];
    else
      rest += static_cast<char>(data[i] & 0x7F);
  }
  return out + fromUtf8(rest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u32string text = (size > 0 && data[0] == 0xFF)
                                  ? fromUtf8(std::string(reinterpret_cast<const char*>(data) + 1, size - 1))
                                  : textOf(data, size);
  const double v = valueOf(text);
  FUZZ_CHECK(std::isfinite(v));
  const std::int64_t iv = integerValueOf(text);
  if (std::fabs(v) < 9.0e18)
    FUZZ_CHECK(iv == static_cast<std::int64_t>(std::trunc(v)));
  else
    FUZZ_CHECK((v > 0) == (iv > 0) && std::fabs(static_cast<double>(iv)) >= 9.0e18);  // saturates

  // Blanks around a text never change its value.
  FUZZ_CHECK(valueOf(trim(text)) == v);

  if (readsAsNumber(text)) {
    const std::u32string t = trim(text);
    std::string ascii;
    for (char32_t c : t) {
      FUZZ_CHECK(c < 0x80);  // a number is plain ASCII once trimmed
      ascii += static_cast<char>(c);
    }
    char* end = nullptr;
    const double expected = std::strtod(ascii.c_str(), &end);
    FUZZ_CHECK(end == ascii.c_str() + ascii.size());  // strtod reads all of it
    // Out of range numbers have no value of their own; the diary counts them as 0.
    if (std::isfinite(expected))
      FUZZ_CHECK(valueOf(t) == expected);
    else
      FUZZ_CHECK(valueOf(t) == 0.0);
  }
  // A number in the text must be preceded only by blanks to be read as one.
  if (!text.empty() && !readsAsNumber(text)) {
    const std::u32string t = trim(text);
    bool plain = !t.empty();
    for (char32_t c : t) plain = plain && c >= U'0' && c <= U'9';
    FUZZ_CHECK(!plain);  // plain digits always read as a number
  }
  return 0;
}
