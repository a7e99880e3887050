// The codec against two accounts of code page 932 that are not its own data:
// src/codepage/cp932_table.txt, written by src/codepage/gen_cp932_table.py from Python's
// own 'cp932' codec, and, where the C library has one, iconv's CP932.

#include <gtest/gtest.h>

#if __has_include(<iconv.h>)
#include <iconv.h>
#define NUVELO_HAVE_ICONV 1
#endif

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codepage/sjis.h"
#include "text/text.h"

namespace nuvelo {
namespace {

struct Entry {
  std::string bytes;      // one byte or a lead/trail pair
  char32_t codePoint;     // what Python decodes it to
  std::string preferred;  // what Python encodes that code point to
};

std::string unhex(const std::string& h) {
  std::string out;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

std::string hex(std::string_view b) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : b) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

const std::vector<Entry>& table() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> out;
    std::ifstream in(NUVELO_CP932_TABLE);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream s(line);
      std::string b, cp, pref;
      s >> b >> cp >> pref;
      out.push_back({unhex(b), static_cast<char32_t>(std::stoul(cp, nullptr, 16)), unhex(pref)});
    }
    return out;
  }();
  return entries;
}

// Single bytes that Python maps to U+0080 and to private-use code points, but
// that are no characters of code page 932 to glibc (nor to Windows' conversion
// without best fit): they decode to U+FFFD and have no code to encode to.
const std::set<std::string> kUndefinedSingleBytes = {"\x80", "\xA0", "\xFD", "\xFE", "\xFF"};

bool isNecSelectedIbm(std::string_view b) {
  const auto lead = static_cast<unsigned char>(b[0]);
  return b.size() == 2 && (lead == 0xED || lead == 0xEE);
}
bool isIbmExtension(std::string_view b) {
  const auto lead = static_cast<unsigned char>(b[0]);
  return b.size() == 2 && lead >= 0xFA && lead <= 0xFC;
}

TEST(Cp932TableTest, CoversTheWholeCodePage) {
  const auto& t = table();
  ASSERT_GT(t.size(), 9000u) << "src/codepage/cp932_table.txt missing or short";
  std::map<char32_t, std::string> byCode;
  for (const Entry& e : t) byCode.emplace(e.codePoint, e.bytes);
  // The characters the diary's texts lean on, and one of each extension set.
  EXPECT_EQ(hex(byCode[U'\uFF5E']), "8160");  // ～
  EXPECT_EQ(hex(byCode[U'\u3000']), "8140");  // full-width space
  EXPECT_EQ(hex(byCode[U'ｱ']), "B1");
  EXPECT_EQ(hex(byCode[U'ﾟ']), "DF");
  EXPECT_EQ(hex(byCode[U'①']), "8740");       // NEC row 13
  EXPECT_EQ(hex(byCode[U'\u7E8A']), "ED40");  // NEC-selected IBM extension
  EXPECT_EQ(hex(byCode[U'\uE000']), "F040");  // user-defined area
}

TEST(Cp932TableTest, DecodesEveryEntryLikeTheTable) {
  int checked = 0;
  for (const Entry& e : table()) {
    const std::u32string got = sjis::decode(e.bytes);
    if (kUndefinedSingleBytes.count(e.bytes)) {
      EXPECT_EQ(got, std::u32string(1, sjis::kReplacement)) << hex(e.bytes);
      continue;
    }
    EXPECT_EQ(got, std::u32string(1, e.codePoint)) << hex(e.bytes);
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(table().size() - kUndefinedSingleBytes.size()));
}

TEST(Cp932TableTest, EncodesEveryCodePointLikeTheTable) {
  // Where a character has codes both among the NEC-selected IBM extensions
  // (lead ED/EE) and the IBM extensions (FA-FC), Python prefers the former;
  // Windows and glibc prefer the IBM code, and so does the diary. Everywhere
  // else, NEC row 13 and JIS duplicates included, the preferred codes agree.
  std::map<char32_t, std::string> ibmCode;
  for (const Entry& e : table())
    if (isIbmExtension(e.bytes)) ibmCode.emplace(e.codePoint, e.bytes);

  std::set<char32_t> ibmPreferred;
  for (const Entry& e : table()) {
    const std::string got = sjis::encode(std::u32string(1, e.codePoint));
    if (kUndefinedSingleBytes.count(e.bytes)) {
      EXPECT_EQ(got, "?") << hex(e.bytes);
      continue;
    }
    if (isNecSelectedIbm(e.preferred)) {
      ASSERT_TRUE(ibmCode.count(e.codePoint)) << hex(e.bytes) << ": no IBM duplicate";
      EXPECT_EQ(hex(got), hex(ibmCode[e.codePoint])) << hex(e.bytes);
      ibmPreferred.insert(e.codePoint);
      continue;
    }
    EXPECT_EQ(hex(got), hex(e.preferred)) << hex(e.bytes) << " U+" << std::hex << static_cast<unsigned>(e.codePoint);
  }
  // The 374 NEC-selected characters but ￢, whose preferred code is the JIS 81CA
  // on both sides.
  EXPECT_EQ(ibmPreferred.size(), 373u);
}

TEST(Cp932TableTest, CharacterCodeIsTheByteOrTheSignedPair) {
  for (const Entry& e : table()) {
    if (kUndefinedSingleBytes.count(e.bytes)) continue;
    const std::string enc = sjis::encode(std::u32string(1, e.codePoint));
    const int code = sjis::characterCode(e.codePoint);
    if (enc.size() == 1) {
      EXPECT_EQ(code, static_cast<unsigned char>(enc[0])) << hex(e.bytes);
      EXPECT_EQ(sjis::encodedWidth(e.codePoint), 1u);
    } else {
      const int pair = static_cast<unsigned char>(enc[0]) * 256 + static_cast<unsigned char>(enc[1]);
      EXPECT_EQ(code, pair - 65536) << hex(e.bytes);
      EXPECT_LT(code, 0);
      EXPECT_EQ(sjis::encodedWidth(e.codePoint), 2u);
    }
  }
}

#ifdef NUVELO_HAVE_ICONV
// One conversion through iconv; nullopt when iconv refuses it or gives more or
// less than one character.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }  // NOLINT(performance-no-int-to-ptr)

  std::optional<std::string> convert(std::string in) {
    char* inp = in.data();
    std::size_t inLeft = in.size();
    char out[16];
    char* outp = out;
    std::size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    return std::string(out, sizeof out - outLeft);
  }

 private:
  iconv_t cd_;
};

std::string utf32(char32_t c) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((c >> (8 * i)) & 0xFF);
  return b;
}

// What iconv decodes `bytes` to, when that is exactly one character.
std::optional<char32_t> iconvDecode(Iconv& cd, const std::string& bytes) {
  const auto out = cd.convert(bytes);
  if (!out || out->size() != 4) return std::nullopt;
  char32_t c = 0;
  for (int i = 3; i >= 0; --i) c = c << 8 | static_cast<unsigned char>((*out)[i]);
  return c;
}

TEST(Cp932IconvTest, DecodesEveryByteAndPairLikeIconv) {
  Iconv cd("UTF-32LE", "CP932");
  if (!cd.ok()) GTEST_SKIP() << "iconv has no CP932 here";
  int pairs = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const auto alone = iconvDecode(cd, one);
    EXPECT_EQ(sjis::decode(one), std::u32string(1, alone.value_or(sjis::kReplacement))) << hex(one);
    if (alone) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const std::string two = one + static_cast<char>(trail);
      const auto pair = iconvDecode(cd, two);
      const std::u32string got = sjis::decode(two);
      if (pair) {
        EXPECT_EQ(got, std::u32string(1, *pair)) << hex(two);
        ++pairs;
      } else {
        // Undefined: one replacement, and the trail byte read again on its own.
        EXPECT_EQ(got, sjis::kReplacement + sjis::decode(std::string(1, static_cast<char>(trail)))) << hex(two);
      }
    }
  }
  EXPECT_GT(pairs, 9000);
}

TEST(Cp932IconvTest, EncodesEveryBmpCharacterLikeIconv) {
  Iconv to("CP932", "UTF-32LE");
  Iconv from("UTF-32LE", "CP932");
  if (!to.ok() || !from.ok()) GTEST_SKIP() << "iconv has no CP932 here";
  int encodable = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const std::string got = sjis::encode(std::u32string(1, c));
    const auto expected = to.convert(utf32(c));
    if (!expected) {
      EXPECT_EQ(got, "?") << "U+" << std::hex << static_cast<unsigned>(c);
      continue;
    }
    // iconv also encodes a few look-alikes one way (U+00A5 as 5C, U+301C as
    // 8160); the codec does not, so no text changes on a save and a read.
    if (iconvDecode(from, *expected) != c) {
      EXPECT_EQ(got, "?") << "U+" << std::hex << static_cast<unsigned>(c);
      continue;
    }
    EXPECT_EQ(hex(got), hex(*expected)) << "U+" << std::hex << static_cast<unsigned>(c);
    ++encodable;
  }
  EXPECT_GT(encodable, 9000);
}
#endif

struct CodeCase {
  char32_t c;
  int code;
};
class CharacterCodeTest : public ::testing::TestWithParam<CodeCase> {};
TEST_P(CharacterCodeTest, Known) { EXPECT_EQ(sjis::characterCode(GetParam().c), GetParam().code); }
INSTANTIATE_TEST_SUITE_P(Characters, CharacterCodeTest,
                         ::testing::Values(CodeCase{U'\0', 0}, CodeCase{U'0', 48}, CodeCase{U'9', 57},
                                           CodeCase{U'~', 126}, CodeCase{U'ｱ', 0xB1}, CodeCase{U'ﾟ', 0xDF},
                                           CodeCase{U'\u3000', 0x8140 - 65536}, CodeCase{U'あ', 0x82A0 - 65536},
                                           CodeCase{U'\uFF5E', 0x8160 - 65536}, CodeCase{U'０', 0x824F - 65536},
                                           CodeCase{U'髙', 0xFBFC - 65536},
                                           // Outside the code page: the code of '?'.
                                           CodeCase{U'\u00A9', 63}, CodeCase{U'\U0001F600', 63}));

TEST(SjisTest, UnencodableCharactersBecomeOneQuestionMark) {
  EXPECT_EQ(sjis::encode(U"a\u00A9b\U0001F600\uFFFD"), "a?b??");
  EXPECT_EQ(sjis::encodedWidth(U'\U0001F600'), 1u);
  EXPECT_EQ(sjis::encode(U"\u301C"), "?");  // WAVE DASH is not the code page's ～ (U+FF5E)
}

struct BadCase {
  std::string bytes;
  std::u32string text;
};
class InvalidSjisTest : public ::testing::TestWithParam<BadCase> {};
TEST_P(InvalidSjisTest, DecodesToReplacement) { EXPECT_EQ(sjis::decode(GetParam().bytes), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(Bytes, InvalidSjisTest,
                         ::testing::Values(BadCase{std::string("\x82"), U"\uFFFD"},  // lead byte at the end
                                           BadCase{std::string("a\x82"), U"a\uFFFD"},
                                           BadCase{std::string("\x82\x20"), U"\uFFFD "},  // trail outside 40-FC
                                           BadCase{std::string("\x82\x0A"), U"\uFFFD\n"},
                                           BadCase{std::string("\x85\x40"), U"\uFFFD@"},  // unassigned row
                                           BadCase{std::string("\x80\xA0\xFD\xFE\xFF"),
                                                   U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
                                           BadCase{std::string("\x82\xA0\x82"), U"あ\uFFFD"},
                                           BadCase{std::string("\x00\x81\x40", 3), std::u32string(U"\0\u3000", 2)}));

// Whatever the bytes, decoding and encoding again gives back as many bytes:
// a record field keeps its width even when the file is damaged.
TEST(SjisTest, ByteWidthSurvivesARoundTripOfAnyBytes) {
  std::mt19937 rng(932);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 64);
  for (int i = 0; i < 20000; ++i) {
    std::string b(static_cast<std::size_t>(len(rng)), '\0');
    for (char& c : b) c = static_cast<char>(byte(rng));
    const std::u32string text = sjis::decode(b);
    std::size_t width = 0;
    for (char32_t c : text) width += sjis::encodedWidth(c);
    ASSERT_EQ(sjis::encode(text).size(), b.size()) << hex(b);
    ASSERT_EQ(width, b.size()) << hex(b);
  }
}

}  // namespace
}  // namespace nuvelo
