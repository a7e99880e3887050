#pragma once
// Aligning a text in a fixed field, as every fixed-width column of the diary does.

#include <string>
#include <string_view>

#include "common/messages.h"

namespace nuvelo {

enum class FieldPadding {
  // 30 half-width spaces, then the text trimmed at both ends; callers take the
  // last N characters to right-align a number in N characters.
  RightAlign = 1,
  // The text right-trimmed, then 30 full-width spaces; callers take the first
  // N characters to left-align a note, name or label.
  FullWidthFill = 3,
};

// Any other mode is a failure: "ｴﾗｰ ToUpper" (the name its message carries) is
// shown and the result is empty.
std::u32string padForField(FieldPadding mode, std::u32string_view text, Messages& messages);

// The two modes cut to their width, for code whose mode is fixed.
std::u32string rightAligned(std::u32string_view text, std::size_t width);     // last `width` of RightAlign
std::u32string fullWidthFilled(std::u32string_view text, std::size_t width);  // first `width` of FullWidthFill

}  // namespace nuvelo
