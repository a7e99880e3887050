#pragma once
// What a test needs from the system it runs on and that differs between
// systems; one implementation a system (test_platform_*.cpp).

#include <cstdint>
#include <functional>

namespace nuvelo::testing {

// Whether taking the write or read bits off a file or folder stops this
// process: not for root, and not on Windows, where those bits are no access
// control (a folder's read-only flag does not stop new files in it).
bool permissionBitsApply();

// Runs `body` while writes past `bytes` into any one file fail, as on a disk
// that fills up. False, without running `body`, where there is no such limit.
bool withFileSizeLimit(std::uintmax_t bytes, const std::function<void()>& body);

}  // namespace nuvelo::testing
