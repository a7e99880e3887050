#pragma once
// Aligning a text in a fixed field, as every fixed-width column of the diary does.

#include <cstddef>
#include <string>
#include <string_view>

namespace nuvelo {

// The text trimmed at both ends, right-aligned in `width` characters with
// half-width spaces (numbers); longer texts keep their last `width` characters.
std::u32string rightAligned(std::u32string_view text, std::size_t width);
// The text right-trimmed, filled to `width` characters with full-width spaces
// (notes, names, labels); longer texts keep their first `width` characters.
std::u32string fullWidthFilled(std::u32string_view text, std::size_t width);

}  // namespace nuvelo
