#pragma once
// The seam between the portable file code and one operating system's calls
// (the *_posix.cpp files here). Not for use outside src/common.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_error.h"

namespace nuvelo::platform {

// Where a replacement of `path` writes: the file that the chain of links at
// `path` ends in (its target may not exist yet), or `path` itself.
std::filesystem::path finalTarget(const std::filesystem::path& path, std::error_code& ec);

// replaceFileAtomically, which flushes the folder of the rename at once; with
// `renamedIn`, it leaves that folder there (empty when nothing is left to
// flush) for flushFolder later.
bool replaceFile(const std::filesystem::path& path, const std::string& bytes, FileError* why,
                 std::filesystem::path* renamedIn);
// Makes the renames done in `folder` durable.
void flushFolder(const std::filesystem::path& folder);

// The name pattern of a replacement's temporary file: "<name>.tmp-" and six
// letters or digits. The <name> of a name of that pattern, else nothing.
inline constexpr std::string_view kTemporaryMark = ".tmp-";
inline constexpr std::size_t kTemporaryRandom = 6;
std::optional<std::string_view> temporaryFileTarget(std::string_view name);

}  // namespace nuvelo::platform

#include "platform/folder_lock.h"

namespace nuvelo::platform {

// One attempt at the exclusive lock on `folder`, never waiting; creates the
// lock file when it is missing. Held sets `handles`; otherwise `error` says why not.
FolderLock::State tryLockFolder(const std::filesystem::path& folder, FolderLock::Handles& handles, FileError& error);
// Closes what `handles` holds open (nothing when it holds nothing).
void unlockFolder(const FolderLock::Handles& handles);

}  // namespace nuvelo::platform
