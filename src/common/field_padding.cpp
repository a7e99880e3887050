#include "common/field_padding.h"

#include "common/text.h"

namespace nuvelo {

std::u32string padForField(FieldPadding mode, std::u32string_view text, Messages& messages) {
  switch (mode) {
    case FieldPadding::RightAlign:
      return std::u32string(30, kHalfSpace) + trim(text);
    case FieldPadding::FullWidthFill:
      return rtrim(text) + std::u32string(30, kFullSpace);
  }
  messages.show(MessageKind::Critical, U"ｴﾗｰ ToUpper");
  return {};
}

std::u32string rightAligned(std::u32string_view text, std::size_t width) {
  return rightChars(std::u32string(30, kHalfSpace) + trim(text), width);
}

std::u32string fullWidthFilled(std::u32string_view text, std::size_t width) {
  return leftChars(rtrim(text) + std::u32string(30, kFullSpace), width);
}

}  // namespace nuvelo
