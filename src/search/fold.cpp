#include "search/fold.h"

#include <array>

namespace nuvelo {

namespace {

constexpr char32_t kVoicedMark = U'\u309B';      // ゛
constexpr char32_t kSemiVoicedMark = U'\u309C';  // ゜

// U+FF61..U+FF9F, the half-width katakana block, as full-width characters.
constexpr std::array<char32_t, 0x3F> kHalfWidthKana = {
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ',       U'ォ',          U'ャ', U'ュ',
    U'ョ', U'ッ', U'ー', U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ',       U'ク',          U'ケ', U'コ',
    U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ', U'ト',       U'ナ',          U'ニ', U'ヌ',
    U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ', U'ム',       U'メ',          U'モ', U'ヤ',
    U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', kVoicedMark, kSemiVoicedMark};

char32_t widthFolded(char32_t c) {
  if (c >= U'\uFF01' && c <= U'\uFF5E') c -= 0xFEE0;  // full-width ASCII
  if (c == U'\u3000') c = U' ';
  if (c >= U'\uFF61' && c <= U'\uFF9F') c = kHalfWidthKana[c - U'\uFF61'];
  if (c == U'\u3099') c = kVoicedMark;  // the combining marks
  if (c == U'\u309A') c = kSemiVoicedMark;
  if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
  return c;
}

// The voiced (or semi-voiced) katakana of `kana`, or 0 when it has none.
char32_t voicedKatakana(char32_t kana, bool semi) {
  const auto from = [kana](char32_t first) { return static_cast<int>(kana) - static_cast<int>(first); };
  // カ..チ and ツ..ト: each voiced form follows its kana.
  if (!semi && ((kana >= U'カ' && kana <= U'チ' && from(U'カ') % 2 == 0) ||
                (kana >= U'ツ' && kana <= U'ト' && from(U'ツ') % 2 == 0)))
    return kana + 1;
  // ハ..ホ: voiced, then semi-voiced, after each.
  if (kana >= U'ハ' && kana <= U'ホ' && from(U'ハ') % 3 == 0) return kana + (semi ? 2 : 1);
  if (semi) return 0;
  if (kana == U'ウ') return U'ヴ';
  if (kana >= U'ワ' && kana <= U'ヲ') return kana + (U'ヷ' - U'ワ');
  return 0;
}

// The same for hiragana, through the katakana of the same sound.
char32_t voicedKana(char32_t kana, bool semi) {
  constexpr char32_t kToKatakana = U'ア' - U'あ';
  if (kana >= U'ぁ' && kana <= U'ゖ') {
    if (kana == U'う') return semi ? 0 : U'ゔ';
    const char32_t k = voicedKatakana(kana + kToKatakana, semi);
    // ゐ and ゑ have no voiced hiragana.
    return k && k < U'ヷ' ? k - kToKatakana : 0;
  }
  return voicedKatakana(kana, semi);
}

}  // namespace

std::u32string foldForSearch(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char32_t raw : text) {
    const char32_t c = widthFolded(raw);
    if ((c == kVoicedMark || c == kSemiVoicedMark) && !out.empty()) {
      if (const char32_t voiced = voicedKana(out.back(), c == kSemiVoicedMark)) {
        out.back() = voiced;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace nuvelo
