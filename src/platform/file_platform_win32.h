#pragma once
// The Win32 side of the seam: Windows error codes as the POSIX side reports
// them (ERROR_PATH_NOT_FOUND reads "No such file or directory"), so that a
// failure reads alike on both. Not for use outside src/common.

#include <system_error>

namespace nuvelo::platform {

std::error_code win32Error(unsigned long code);
std::error_code lastWin32Error();

}  // namespace nuvelo::platform
