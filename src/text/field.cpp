#include "text/field.h"

#include "text/text.h"

namespace nuvelo {

std::u32string rightAligned(std::u32string_view text, std::size_t width) {
  return rightChars(std::u32string(30, kHalfSpace) + trim(text), width);
}

std::u32string fullWidthFilled(std::u32string_view text, std::size_t width) {
  return leftChars(rtrim(text) + std::u32string(30, kFullSpace), width);
}

}  // namespace nuvelo
