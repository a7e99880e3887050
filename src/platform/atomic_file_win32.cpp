// Reading and replacing files with the Win32 calls, on wide paths.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <random>
#include <set>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_platform.h"
#include "platform/file_platform_win32.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace platform {

std::error_code win32Error(unsigned long code) {
  const std::error_code native(static_cast<int>(code), std::system_category());
  const std::error_condition portable = native.default_error_condition();
  if (portable.category() == std::generic_category()) return {portable.value(), std::generic_category()};
  return native;
}

std::error_code lastWin32Error() { return win32Error(::GetLastError()); }

}  // namespace platform

namespace {

using platform::lastWin32Error;

// What is at a path: nothing, a file on a disk, or something else (a folder,
// a device, a pipe).
enum class Kind { Missing, File, Other };

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  bool close() {
    if (!valid()) return true;
    const bool ok = ::CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

// A disk file and no folder; a pipe, console or other device is none.
bool isDiskFile(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The attributes alone name folders; anything else is opened, without
// access to its data, to see what it is. A pipe name opens at once or fails.
Kind kindOf(const fs::path& path, DWORD& attributes, std::error_code& ec) {
  attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return Kind::Missing;
    ec = platform::win32Error(code);
    return Kind::Other;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Kind::Other;
  const Handle h(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) {
    ec = lastWin32Error();
    return Kind::Other;
  }
  return isDiskFile(h.get()) ? Kind::File : Kind::Other;
}

// Fails with the reason `kindOf` found, or "not a regular file".
bool failNotFile(FileError* why, const char* operation, const fs::path& path, const std::error_code& ec) {
  return fail(why, operation, path, ec ? ec : std::error_code(FileErrc::notRegularFile));
}

bool writeAll(HANDLE h, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (::WriteFile(h, bytes.data() + done, chunk, &written, nullptr) == 0) return false;
    done += written;
  }
  return true;
}

// "<target>.tmp-" and six letters or digits, created new so that it is ours.
fs::path createTemporaryBeside(const fs::path& target, HANDLE& h, std::error_code& ec) {
  static constexpr char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path name = target;
    std::wstring suffix(platform::kTemporaryMark.begin(), platform::kTemporaryMark.end());
    for (std::size_t i = 0; i < platform::kTemporaryRandom; ++i) suffix += static_cast<wchar_t>(kLetters[pick(random)]);
    name += suffix;
    h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return name;
    const DWORD code = ::GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      ec = platform::win32Error(code);
      return name;
    }
  }
  ec = std::make_error_code(std::errc::file_exists);
  return target;
}

// Wine's ReplaceFileW moves the old file aside under a name of
// GetTempFileNameW's ("rf" and up to four hex digits, ".tmp") in its folder;
// refused (another program holds the old file open), it leaves that file
// there, empty.
bool isReplaceScratchName(const std::wstring& name) {
  constexpr std::size_t kHead = 2, kTail = 4;  // "rf", ".tmp"
  if (name.size() <= kHead + kTail || name.size() > kHead + 4 + kTail) return false;
  if (name.compare(0, kHead, L"rf") != 0 || name.compare(name.size() - kTail, kTail, L".tmp") != 0) return false;
  return std::all_of(name.begin() + kHead, name.end() - kTail, [](wchar_t c) { return std::iswxdigit(c) != 0; });
}

std::set<std::wstring> replaceScratchFilesIn(const fs::path& dir) {
  std::set<std::wstring> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (isReplaceScratchName(it->path().filename().wstring())) names.insert(it->path().filename().wstring());
  return names;
}

// The empty scratch files a failed ReplaceFileW made, and nothing that was there before it.
void removeReplaceScratchFiles(const fs::path& dir, const std::set<std::wstring>& before) {
  for (const std::wstring& name : replaceScratchFilesIn(dir)) {
    std::error_code ec;
    if (before.count(name) == 0 && fs::file_size(dir / name, ec) == 0 && !ec) fs::remove(dir / name, ec);
  }
}

// ReplaceFileW keeps what the old file had: its attributes, security and
// creation time. Without a backup name, a failure to move the new file in
// can leave the old one gone and the new one under its temporary name; the
// move then finishes the job.
bool moveIntoPlace(const fs::path& tmp, const fs::path& target, bool exists) {
  constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (!exists) return ::MoveFileExW(tmp.c_str(), target.c_str(), kMove) != 0;
  const fs::path dir = target.parent_path();
  const std::set<std::wstring> scratchBefore = replaceScratchFilesIn(dir);
  if (::ReplaceFileW(target.c_str(), tmp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0)
    return true;
  const DWORD code = ::GetLastError();
  removeReplaceScratchFiles(dir, scratchBefore);
  if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT && ::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES)
    return ::MoveFileExW(tmp.c_str(), target.c_str(), kMove) != 0;
  ::SetLastError(code);
  return false;
}

}  // namespace

std::optional<std::string> readFilePrefix(const fs::path& path, std::size_t limit, FileError* why) {
  DWORD attributes = 0;
  std::error_code ec;
  const Kind kind = kindOf(path, attributes, ec);
  if (kind == Kind::Missing)
    return fail(why, "open", path, std::make_error_code(std::errc::no_such_file_or_directory)), std::nullopt;
  if (kind == Kind::Other) return failNotFile(why, "open", path, ec), std::nullopt;
  // Others may go on reading, writing or replacing it meanwhile, as on POSIX.
  const Handle h(
      ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return fail(why, "open", path, lastWin32Error()), std::nullopt;
  if (!isDiskFile(h.get())) return fail(why, "open", path, FileErrc::notRegularFile), std::nullopt;
  LARGE_INTEGER size{};
  std::string out;
  if (::GetFileSizeEx(h.get(), &size) != 0)
    out.reserve(std::min(static_cast<std::size_t>(std::max<LONGLONG>(size.QuadPart, 0)), limit));
  char buf[65536];
  while (out.size() < limit) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min(sizeof buf, limit - out.size()));
    if (::ReadFile(h.get(), buf, want, &n, nullptr) == 0)
      return fail(why, "read", path, lastWin32Error()), std::nullopt;
    if (n == 0) break;
    out.append(buf, n);
  }
  return out;
}

namespace platform {

// Every move is written through: nothing is left for flushFolder.
bool replaceFile(const fs::path& path, const std::string& bytes, FileError* why, fs::path* renamedIn) {
  if (renamedIn) renamedIn->clear();
  std::error_code ec;
  fs::path target = platform::finalTarget(path, ec);
  if (ec) return fail(why, "open", path, ec);
  // ReplaceFileW makes a name in the target's folder, and finds that folder
  // by backslashes only (Wine's at least): "C:/Users/x/1998.pelrin" would fail.
  target.make_preferred();
  DWORD attributes = 0;
  const Kind kind = kindOf(target, attributes, ec);
  if (kind == Kind::Other) return failNotFile(why, "open", target, ec);
  const bool exists = kind == Kind::File;
  // ReplaceFileW would refuse it only after the new file is written.
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return fail(why, "write", target, std::make_error_code(std::errc::permission_denied));

  HANDLE raw = INVALID_HANDLE_VALUE;
  const fs::path tmp = createTemporaryBeside(target, raw, ec);
  if (ec) return fail(why, "create", tmp, ec);
  Handle h(raw);

  // The first step that fails names the error; the temporary file then goes.
  FileError error;
  const auto failed = [&](const char* operation, const fs::path& p) {
    error = {operation, p, lastWin32Error()};
    return true;
  };
  bool bad = !writeAll(h.get(), bytes) && failed("write", tmp);
  bad = bad || (::FlushFileBuffers(h.get()) == 0 && failed("flush", tmp));
  bad = (!h.close() && !bad && failed("close", tmp)) || bad;
  bad = bad || (!moveIntoPlace(tmp, target, exists) && failed("rename", target));
  if (bad) {
    ::DeleteFileW(tmp.c_str());
    return fail(why, error.operation, error.path, error.code);
  }
  return true;
}

void flushFolder(const fs::path&) {}

}  // namespace platform

bool ensureFileExists(const fs::path& path, FileError* why) {
  DWORD attributes = 0;
  std::error_code ec;
  const Kind kind = kindOf(path, attributes, ec);
  if (kind == Kind::File) return true;
  if (kind == Kind::Other) return failNotFile(why, "open", path, ec);
  const Handle h(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return fail(why, "create", path, lastWin32Error());
  return isDiskFile(h.get()) || fail(why, "create", path, FileErrc::notRegularFile);
}

}  // namespace nuvelo
