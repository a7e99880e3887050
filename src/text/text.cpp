#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/saturating.h"

namespace nuvelo {

std::u32string fixedText(std::u32string_view text, std::size_t width) {
  std::u32string out(text.substr(0, width));
  out.resize(width, kHalfSpace);
  return out;
}

std::u32string trim(std::u32string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return std::u32string(text.substr(b, e - b));
}

std::u32string rtrim(std::u32string_view text) {
  std::size_t e = text.size();
  while (e > 0 && isBlank(text[e - 1])) --e;
  return std::u32string(text.substr(0, e));
}

bool isBlankText(std::u32string_view text) {
  for (char32_t c : text)
    if (!isBlank(c)) return false;
  return true;
}

std::u32string leftChars(std::u32string_view text, std::size_t n) { return std::u32string(text.substr(0, n)); }

std::u32string rightChars(std::u32string_view text, std::size_t n) {
  return n >= text.size() ? std::u32string(text) : std::u32string(text.substr(text.size() - n));
}

std::u32string charsAt(std::u32string_view text, std::size_t from, std::size_t to) {
  if (from < 1 || to < from || from > text.size()) return {};
  return std::u32string(text.substr(from - 1, to - from + 1));
}

namespace {

constexpr bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// What the beginning of a text spells as a number: the sign, the digits as
// one whole number (the mantissa) and the power of ten it is to be multiplied
// by. `exact` is false when the mantissa would not fit 19 digits.
struct ScannedNumber {
  bool found = false;  // a digit before or after the point
  bool negative = false;
  bool exact = true;
  std::uint64_t mantissa = 0;
  std::int64_t scale = 0;
};

constexpr bool isBlankOrTab(char32_t c) { return isBlank(c) || c == U'\t'; }

// Scans "sign? digits* (. digits*)? (e sign? digits+)?" from the start, skipping
// blanks and tabs inside as the value of a text does (not inside the exponent).
// When `ascii` is given, the ASCII form of what it read is appended to it.
ScannedNumber scanNumber(std::u32string_view t, std::string* ascii) {
  constexpr int kMaxDigits = 19;  // every 19-digit number fits 64 bits
  constexpr std::int64_t kMaxExponent = 100000;
  ScannedNumber n;
  const std::size_t size = t.size();
  std::size_t i = 0;
  while (i < size && isBlankOrTab(t[i])) ++i;
  if (i < size && (t[i] == U'+' || t[i] == U'-')) {
    n.negative = t[i] == U'-';
    if (ascii) *ascii += static_cast<char>(t[i]);
    ++i;
    while (i < size && isBlankOrTab(t[i])) ++i;
  }
  int digits = 0;
  // The digits before the point, then those after it, each a place to the right.
  for (int fraction = 0; fraction < 2; ++fraction) {
    if (fraction == 1) {
      if (i >= size || t[i] != U'.') break;
      if (ascii) *ascii += '.';
      ++i;
    }
    for (; i < size; ++i) {
      const char32_t c = t[i];
      if (isDigit(c)) {
        if (ascii) *ascii += static_cast<char>(c);
        n.found = true;
        const auto d = static_cast<std::uint64_t>(c - U'0');
        if (n.mantissa == 0 && d == 0) {
          n.scale -= fraction;  // a leading zero holds only a place
        } else if (digits < kMaxDigits) {
          n.mantissa = n.mantissa * 10 + d;
          ++digits;
          n.scale -= fraction;
        } else {
          n.exact = false;
        }
      } else if (!isBlankOrTab(c)) {
        break;
      }
    }
  }
  if (!n.found) {
    if (ascii) ascii->clear();
    return {};
  }
  if (i < size && (t[i] == U'e' || t[i] == U'E')) {
    std::size_t j = i + 1;
    const bool negativeExponent = j < size && t[j] == U'-';
    if (j < size && (t[j] == U'+' || t[j] == U'-')) ++j;
    const std::size_t firstDigit = j;
    std::int64_t exponent = 0;
    for (; j < size && isDigit(t[j]); ++j)
      exponent = std::min<std::int64_t>(exponent * 10 + (t[j] - U'0'), kMaxExponent);
    if (j > firstDigit) {
      n.scale += negativeExponent ? -exponent : exponent;
      if (ascii) {
        *ascii += 'e';
        for (std::size_t k = i + 1; k < j; ++k) *ascii += static_cast<char>(t[k]);
      }
    }
  }
  return n;
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t kExactPower = 22;
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

}  // namespace

// A mantissa of at most 2^53 and a power of ten up to 10^22 are both exact
// doubles, so one multiplication or division rounds once, to the very double
// strtod gives (the nearest). Only other numbers take strtod.
double valueOf(std::u32string_view text) {
  const ScannedNumber n = scanNumber(text, nullptr);
  if (!n.found) return 0.0;
  if (n.mantissa == 0 && n.exact) return n.negative ? -0.0 : 0.0;
  if (n.exact && n.mantissa <= kExactMantissa && n.scale >= -kExactPower && n.scale <= kExactPower) {
    const auto m = static_cast<double>(n.mantissa);
    const double v = n.scale >= 0 ? m * kExactPowers[n.scale] : m / kExactPowers[-n.scale];
    return n.negative ? -v : v;
  }
  std::string ascii;
  scanNumber(text, &ascii);
  const double v = std::strtod(ascii.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

std::int64_t integerValueOf(std::u32string_view text) { return saturatingFromDouble(valueOf(text)); }

bool readsAsNumber(std::u32string_view text) {
  const std::u32string t = trim(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == U'+' || t[i] == U'-')) ++i;
  bool digits = false;
  while (i < t.size() && isDigit(t[i])) ++i, digits = true;
  if (i < t.size() && t[i] == U'.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == U'e' || t[i] == U'E')) {
    ++i;
    if (i < t.size() && (t[i] == U'+' || t[i] == U'-')) ++i;
    bool expDigits = false;
    while (i < t.size() && isDigit(t[i])) ++i, expDigits = true;
    if (!expDigits) return false;
  }
  return i == t.size();
}

std::u32string decimalText(std::int64_t n) {
  std::u32string out;
  // Work on the unsigned magnitude so that INT64_MIN is safe.
  std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  do {
    out.insert(out.begin(), static_cast<char32_t>(U'0' + m % 10));
    m /= 10;
  } while (m != 0);
  if (n < 0) out.insert(out.begin(), U'-');
  return out;
}

std::u32string zeroPadded(std::int64_t n, int digits) {
  // Pad after the sign; negating n would overflow for INT64_MIN.
  std::u32string d = decimalText(n);
  const std::size_t sign = n < 0 ? 1 : 0;
  const std::size_t len = d.size() - sign;
  if (digits > 0 && len < static_cast<std::size_t>(digits))
    d.insert(sign, static_cast<std::size_t>(digits) - len, U'0');
  return d;
}

std::u32string groupedText(std::int64_t n) {
  const std::u32string d = decimalText(n);
  const std::size_t sign = (n < 0) ? 1 : 0;
  std::u32string out(d.substr(0, sign));
  const std::size_t len = d.size() - sign;
  for (std::size_t i = 0; i < len; ++i) {
    if (i != 0 && (len - i) % 3 == 0) out += U',';
    out += d[sign + i];
  }
  return out;
}

bool allHalfWidthDigits(std::u32string_view text) {
  for (char32_t c : text)
    if (!isDigit(c)) return false;
  return true;
}

std::u32string fromUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = 0xFFFD;
    std::size_t len = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > s.size()) {
        len = 1;
      } else {
        char32_t v = b & (0xFF >> (len + 1));
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
          const auto cb = static_cast<unsigned char>(s[i + k]);
          if ((cb & 0xC0) != 0x80) ok = false;
          v = (v << 6) | (cb & 0x3F);
        }
        if (ok)
          c = v;
        else
          len = 1;
      }
    }
    out += c;
    i += len;
  }
  return out;
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace nuvelo
