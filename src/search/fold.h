#pragma once
// How a note and a search text are made comparable: the same word typed in
// full-width or half-width forms, or in another case, reads as one.

#include <string>
#include <string_view>

namespace nuvelo {

// The text in its folded form:
// - full-width ASCII forms (letters, digits, signs) become half-width, the
//   full-width space a half-width one;
// - Latin capitals become small letters;
// - half-width katakana and their signs become full-width (ｶﾅ -> カナ, ｰ -> ー,
//   ｡ -> 。), and a kana followed by a voiced or semi-voiced mark, half-width,
//   full-width or combining, becomes the one voiced kana (ｶﾞ -> ガ, ﾊﾟ -> パ,
//   ｳﾞ -> ヴ, カ゛ -> ガ); a mark with no such kana stays a full-width mark.
// Everything else stays as it is.
std::u32string foldForSearch(std::u32string_view text);

}  // namespace nuvelo
