#include "text/text.h"

#include <cmath>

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

// Scans "sign? digits* (. digits*)? (e sign? digits+)?" from position i, skipping
// blanks inside as the value of a text does. Returns the ASCII form of what it read.
std::string scanNumber(std::u32string_view t, bool skipBlanks) {
  std::size_t i = 0;
  auto skip = [&] {
    while (skipBlanks && i < t.size() && (isBlank(t[i]) || t[i] == U'\t')) ++i;
  };
  std::string out;
  skip();
  if (i < t.size() && (t[i] == U'+' || t[i] == U'-')) {
    out += static_cast<char>(t[i++]);
    skip();
  }
  bool mantissa = false;
  while (i < t.size()) {
    if (isDigit(t[i])) {
      out += static_cast<char>(t[i++]);
      mantissa = true;
    } else if (skipBlanks && (isBlank(t[i]) || t[i] == U'\t')) {
      ++i;
    } else {
      break;
    }
  }
  if (i < t.size() && t[i] == U'.') {
    out += '.';
    ++i;
    while (i < t.size()) {
      if (isDigit(t[i])) {
        out += static_cast<char>(t[i++]);
        mantissa = true;
      } else if (skipBlanks && (isBlank(t[i]) || t[i] == U'\t')) {
        ++i;
      } else {
        break;
      }
    }
  }
  if (!mantissa) return {};
  if (i < t.size() && (t[i] == U'e' || t[i] == U'E')) {
    std::string exp = "e";
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == U'+' || t[j] == U'-')) exp += static_cast<char>(t[j++]);
    bool expDigits = false;
    while (j < t.size() && isDigit(t[j])) {
      exp += static_cast<char>(t[j++]);
      expDigits = true;
    }
    if (expDigits) out += exp;
  }
  return out;
}

}  // namespace

double valueOf(std::u32string_view text) {
  const std::string n = scanNumber(text, true);
  if (n.empty()) return 0.0;
  const double v = std::strtod(n.c_str(), nullptr);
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
