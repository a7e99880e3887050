#include "common/to_upper.h"

#include "common/text.h"

namespace nuvelo {

std::u32string ToUpper(int mode, std::u32string_view text, Messages& messages) {
  switch (mode) {
    case 1:
      return std::u32string(30, kHalfSpace) + trim(text);
    case 3:
      return rtrim(text) + std::u32string(30, kFullSpace);
    default:
      messages.show(MessageKind::Critical, U"ｴﾗｰ ToUpper");
      return {};
  }
}

std::u32string rightAligned(std::u32string_view text, std::size_t width) {
  return rightChars(std::u32string(30, kHalfSpace) + trim(text), width);
}

std::u32string fullWidthFilled(std::u32string_view text, std::size_t width) {
  return leftChars(rtrim(text) + std::u32string(30, kFullSpace), width);
}

}  // namespace nuvelo
