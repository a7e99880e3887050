#include "platform/atomic_file.h"

#include <algorithm>
#include <cstdint>

#include "platform/file_platform.h"
#include "platform/folder_lock.h"

namespace nuvelo {
namespace fs = std::filesystem;

std::optional<std::string> readWholeFile(const fs::path& path, FileError* why) {
  return readFilePrefix(path, SIZE_MAX, why);
}

std::optional<std::string> readFileWithin(const fs::path& path, std::size_t limit, FileError* why) {
  auto bytes = readFilePrefix(path, limit == SIZE_MAX ? limit : limit + 1, why);
  if (bytes && bytes->size() > limit) return fail(why, "read", path, FileErrc::tooLarge), std::nullopt;
  return bytes;
}

bool replaceFileAtomically(const fs::path& path, const std::string& bytes, FileError* why) {
  return platform::replaceFile(path, bytes, why, nullptr);
}

bool ReplacementRun::replace(const fs::path& path, const std::string& bytes, FileError* why) {
  fs::path folder;
  if (!platform::replaceFile(path, bytes, why, &folder)) return false;
  if (!folder.empty() && std::find(unflushed_.begin(), unflushed_.end(), folder) == unflushed_.end())
    unflushed_.push_back(std::move(folder));
  return true;
}

void ReplacementRun::flush() {
  for (const fs::path& folder : unflushed_) platform::flushFolder(folder);
  unflushed_.clear();
}

std::size_t removeStaleTemporaryFiles(const FolderLock& lock, const fs::path& dir,
                                      const std::function<bool(std::string_view name)>& ownTarget) {
  if (!lock.held()) return 0;
  std::error_code ec, folderError;
  const fs::path inside =
      fs::weakly_canonical(dir, ec).lexically_relative(fs::weakly_canonical(lock.folder(), folderError));
  if (ec || folderError || inside.empty() || *inside.begin() == "..") return 0;
  std::size_t removed = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    const std::string name = it->path().filename().string();
    const std::optional<std::string_view> target = platform::temporaryFileTarget(name);
    if (!target || !ownTarget(*target) || !fs::is_regular_file(it->symlink_status(entryError))) continue;
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

namespace platform {

fs::path finalTarget(const fs::path& path, std::error_code& ec) {
  constexpr int kMaxLinks = 40;  // as the kernel allows
  fs::path p = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return {};
    ec.clear();
    if (!fs::is_symlink(st)) return p;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return {};
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return {};
}

std::optional<std::string_view> temporaryFileTarget(std::string_view name) {
  if (name.size() <= kTemporaryMark.size() + kTemporaryRandom) return std::nullopt;
  const std::size_t mark = name.size() - kTemporaryRandom - kTemporaryMark.size();
  if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return std::nullopt;
  for (char c : name.substr(name.size() - kTemporaryRandom))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  return name.substr(0, mark);
}

}  // namespace platform
}  // namespace nuvelo
