#include "support/test_platform.h"

namespace nuvelo::testing {

bool permissionBitsApply() { return false; }

bool withFileSizeLimit(std::uintmax_t, const std::function<void()>&) { return false; }

}  // namespace nuvelo::testing
