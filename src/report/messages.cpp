#include "report/messages.h"

#include <iostream>

#include "text/text.h"

namespace nuvelo {

std::u32string messageTitle(MessageKind kind) {
  std::u32string title = kProgramTitle;
  if (kind != MessageKind::None) title += U" " + fromUtf8(kVersionText);
  return title;
}

void Messages::logFailure(const std::u32string& failureText, const std::string& reason) {
  std::string line = reason;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "nuvelo: " << toUtf8(failureText) << ": " << line << std::endl;
}

}  // namespace nuvelo
