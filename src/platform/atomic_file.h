#pragma once
// Whole-file reads and crash-safe replacement: new content goes to a temporary
// file beside the old one, is flushed to disk and renamed over it, so a crash,
// kill or full disk leaves either the old file or the new one, never a mix.
// Only regular files are read or replaced; a FIFO, socket or device in a file's
// place is refused without ever being waited on. Each function says why it
// failed in `why` when given one.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

namespace nuvelo {

// The whole file, or nothing when it cannot be opened or read, or is no regular file.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, FileError* why = nullptr);
// The same for at most the first `limit` bytes.
std::optional<std::string> readFilePrefix(const std::filesystem::path& path, std::size_t limit,
                                          FileError* why = nullptr);
// The whole file when it holds at most `limit` bytes; a larger one fails as
// FileErrc::tooLarge after reading no more than one byte past the limit.
std::optional<std::string> readFileWithin(const std::filesystem::path& path, std::size_t limit,
                                          FileError* why = nullptr);

// Replaces (or creates) `path` with `bytes`. False on any failure, and for an
// existing file this process may not write (read-only); the old file is then
// untouched and no temporary file is left behind.
// (Temporary files of a replacement that was killed stay; see below.)
bool replaceFileAtomically(const std::filesystem::path& path, const std::string& bytes, FileError* why = nullptr);

// Several files replaced in one go (an import's year files): each exactly as
// replaceFileAtomically replaces it, but the renames are made durable together,
// each folder they happened in flushed to disk once, by flush() or when the
// run ends, rather than once a file. Until then a crash leaves each file
// either old or new, never a mix. (Windows writes each move through, so there
// is nothing left to flush.)
class ReplacementRun {
 public:
  ReplacementRun() = default;
  ReplacementRun(const ReplacementRun&) = delete;
  ReplacementRun& operator=(const ReplacementRun&) = delete;
  ~ReplacementRun() { flush(); }

  bool replace(const std::filesystem::path& path, const std::string& bytes, FileError* why = nullptr);
  void flush();

 private:
  std::vector<std::filesystem::path> unflushed_;  // folders renamed in since the last flush
};

// Creates an empty file when nothing exists at `path`. False when that fails,
// and when what is there is no regular file.
bool ensureFileExists(const std::filesystem::path& path, FileError* why = nullptr);

class FolderLock;

// Removes from `dir` (the lock's folder or a folder below it) the temporary
// files that replacements killed before their rename left: regular files named
// "<name>.tmp-" and six letters or digits, where `ownTarget(name)` says the
// file <name> is one this program replaces there; other programs' files of
// that pattern stay. Only the holder of the folder lock may, as every other
// writer of the folder waits for that lock: without it, a file another writer
// is still filling would go. Does nothing unless `lock` is held. Returns how
// many files went.
std::size_t removeStaleTemporaryFiles(const FolderLock& lock, const std::filesystem::path& dir,
                                      const std::function<bool(std::string_view name)>& ownTarget);

}  // namespace nuvelo
