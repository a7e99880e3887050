#include "report/failure.h"

#include <cerrno>
#include <cstring>

namespace nuvelo {

std::string systemErrorText() { return std::strerror(errno); }

void reportFailure(Messages& messages, const char32_t* failureText, const std::string& reason) {
  messages.logFailure(failureText, reason);
  messages.show(MessageKind::Critical, failureText);
}

}  // namespace nuvelo
