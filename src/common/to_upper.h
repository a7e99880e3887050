#pragma once

#include <string>
#include <string_view>

#include "common/messages.h"

namespace nuvelo {

// Aligns a text in a fixed field:
//  mode 1: 30 half-width spaces, then the text trimmed at both ends; callers take
//          the last N characters to right-align a number in N characters.
//  mode 3: the text right-trimmed, then 30 full-width spaces; callers take the
//          first N characters to left-align a note, name or label.
// Any other mode is a failure: "ｴﾗｰ ToUpper" is shown and the result is empty.
std::u32string ToUpper(int mode, std::u32string_view text, Messages& messages);

// The two modes as plain functions, for code whose mode is fixed.
std::u32string rightAligned(std::u32string_view text, std::size_t width);     // last `width` of mode 1
std::u32string fullWidthFilled(std::u32string_view text, std::size_t width);  // first `width` of mode 3

}  // namespace nuvelo
