#include "common/messages.h"

namespace nuvelo {

std::u32string messageTitle(MessageKind kind) {
  std::u32string title = kProgramTitle;
  if (kind != MessageKind::None) title += std::u32string(U" ") + kVersionText;
  return title;
}

}  // namespace nuvelo
