#include "common/messages.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "common/failure.h"
#include "common/text.h"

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

std::string systemErrorText() { return std::strerror(errno); }

void reportFailure(Messages& messages, const char32_t* failureText, const std::string& reason) {
  messages.logFailure(failureText, reason);
  messages.show(MessageKind::Critical, failureText);
}

}  // namespace nuvelo
