#pragma once
// Why a file operation failed, for the one line a failure writes to stderr.

#include <filesystem>
#include <string>
#include <system_error>

namespace nuvelo {

// Reasons the operating system has no code for.
enum class FileErrc {
  notRegularFile = 1,  // a folder, FIFO, socket or device where a file belongs
  heldByAnother,       // the folder lock is another process's
  notPrivate,          // a folder that is not this user's alone: another owner, open to others, a link
  nameNotUsable,       // a name a door cannot have: empty, with separators, or too long for its place
};

const std::error_category& fileCategory();
std::error_code make_error_code(FileErrc e);

struct FileError {
  std::string operation;  // "open", "read", "write", "rename", "lock" ...
  std::filesystem::path path;
  std::error_code code;

  explicit operator bool() const { return static_cast<bool>(code); }
  // "open REDOZAV/1998.pelrin: not a regular file"
  std::string text() const;
};

// Fills `why` when the caller asked for it; returns false, the failure's result.
bool fail(FileError* why, std::string operation, const std::filesystem::path& path, std::error_code code);

}  // namespace nuvelo

template <>
struct std::is_error_code_enum<nuvelo::FileErrc> : std::true_type {};
