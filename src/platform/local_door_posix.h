#pragma once
// Where a user's doors are on POSIX. Not for use outside src/platform and its tests.

#include <filesystem>
#include <vector>

#include "platform/file_error.h"

namespace nuvelo::platform {

// Makes the folder when asked and missing, then checks it is one only this
// user can enter: a folder itself (a link there is not followed), owned by the
// effective user, mode 0700. Anything else is refused, never changed.
bool enterPrivateFolder(const std::filesystem::path& folder, bool create, FileError* why);

// The places this user's doors may be, in the order they are tried:
// $XDG_RUNTIME_DIR when absolute, /run/user/<uid>, and /tmp/nuvelo-<uid>, the
// one a door makes when no other will do. The temporary folder's variable
// plays no part: two starts with different ones still find each other.
std::vector<std::filesystem::path> doorPlaces();

}  // namespace nuvelo::platform
