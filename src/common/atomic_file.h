#pragma once
// Whole-file reads and crash-safe replacement: new content goes to a temporary
// file beside the old one, is flushed to disk and renamed over it, so a crash,
// kill or full disk leaves either the old file or the new one, never a mix.

#include <filesystem>
#include <optional>
#include <string>

namespace nuvelo {

// The whole file, or nothing when it cannot be opened or read (a folder, no access).
std::optional<std::string> readWholeFile(const std::filesystem::path& path);
// The same for at most the first `limit` bytes.
std::optional<std::string> readFilePrefix(const std::filesystem::path& path, std::size_t limit);

// Replaces (or creates) `path` with `bytes`. False on any failure, and for an
// existing file this process may not write (read-only); the old file is then
// untouched and no temporary file is left behind. A success also removes
// temporary files of `path` that an earlier, killed replacement left.
bool replaceFileAtomically(const std::filesystem::path& path, const std::string& bytes);

// Creates an empty file when nothing exists at `path`. False when that fails.
bool ensureFileExists(const std::filesystem::path& path);

}  // namespace nuvelo
