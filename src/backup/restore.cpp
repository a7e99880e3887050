/*
 * Puts the diary's files back to what a snapshot holds, by comparing entry names and bytes.
 * restoreSteps only reads and gives a sorted plan. restoreGeneration makes that plan, saves the
 * present folder as a BeforeRestore generation and then carries the plan out file by file, so both
 * have to exist before the first change. findGeneration is separate: it turns a user's text into
 * the path of an archive.
 */
#include "backup/restore.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "report/failure.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

bool isDiaryFile(const std::string& name) { return name == kSettingsEntry || yearOfEntry(name).has_value(); }

// The diary's files now, by entry name.
std::map<std::string, std::string> currentFiles(const fs::path& dataFolder) {
  std::map<std::string, std::string> out;
  for (zip::Entry& e : takeSnapshot(dataFolder))
    if (isDiaryFile(e.name)) out.emplace(std::move(e.name), std::move(e.bytes));
  return out;
}

// Entry names use '/' on every platform, so each piece is converted and appended on its own:
// "REDOZAV/1998.pelrin" has its slash at 7, `from` becomes 8, and the result is dataFolder /
// REDOZAV / 1998.pelrin.
fs::path pathOfEntry(const fs::path& dataFolder, const std::string& name) {
  fs::path p = dataFolder;
  std::size_t from = 0;
  for (std::size_t slash; (slash = name.find('/', from)) != std::string::npos; from = slash + 1)
    p /= pathOfUtf8(name.substr(from, slash - from));
  return p / pathOfUtf8(name.substr(from));
}

}  // namespace

std::vector<RestoreStep> restoreSteps(const fs::path& dataFolder, const Snapshot& generation) {
  // Points into `generation` rather than copying. Of two entries with one name the first counts,
  // as in restoreGeneration's bytesOf, so the plan and the bytes written agree.
  std::map<std::string, const std::string*> wanted;
  for (const zip::Entry& e : generation)
    if (isDiaryFile(e.name)) wanted.emplace(e.name, &e.bytes);
  // Without this stop, an archive with no diary file would give a plan that removes every year
  // file.
  if (wanted.empty()) throw Failure("the generation holds neither NUVELO.INI nor a year file");
  const std::map<std::string, std::string> now = currentFiles(dataFolder);
  std::vector<RestoreStep> steps;
  for (const auto& [name, bytes] : wanted) {
    const auto it = now.find(name);
    steps.push_back({name, it == now.end()        ? FileChange::Created
                           : it->second == *bytes ? FileChange::Same
                                                  : FileChange::Replaced});
  }
  // A settings file the generation lacks stays: without it the diary would start as on a first run.
  for (const auto& [name, bytes] : now)
    if (!wanted.count(name) && name != kSettingsEntry) steps.push_back({name, FileChange::Removed});
  // The names wanted and the names to remove were appended as two runs; sorting merges them.
  std::sort(steps.begin(), steps.end(), [](const RestoreStep& a, const RestoreStep& b) { return a.file < b.file; });
  return steps;
}

RestoreOutcome restoreGeneration(const FolderLock& lock, const fs::path& dataFolder, const Snapshot& generation,
                                 const LocalTime& now) {
  if (!lock.held()) throw std::logic_error("a restore writes only under the folder lock");
  RestoreOutcome outcome;
  outcome.steps = restoreSteps(dataFolder, generation);
  outcome.before =
      writeGeneration(backupFolder(dataFolder), takeSnapshot(dataFolder), GenerationKind::BeforeRestore, now);
  // Holds the other entries too; at() below finds its name because Created and Replaced steps come
  // from this same generation.
  std::map<std::string, const std::string*> bytesOf;
  for (const zip::Entry& e : generation) bytesOf.emplace(e.name, &e.bytes);
  for (const RestoreStep& step : outcome.steps) {
    const fs::path path = pathOfEntry(dataFolder, step.file);
    FileError why;
    std::error_code ec;
    switch (step.change) {
      case FileChange::Same:
        break;
      case FileChange::Created:
        fs::create_directories(path.parent_path(), ec);
        [[fallthrough]];
      case FileChange::Replaced:
        if (!replaceFileAtomically(path, *bytesOf.at(step.file), &why))
          throw Failure(why.text() + " (what was is in " + utf8Of(outcome.before.path) + ")");
        break;
      case FileChange::Removed:
        // A file already gone makes remove return false without an error and counts as done; only
        // an error code stops the restore.
        if (!fs::remove(path, ec) && ec)
          throw Failure(utf8Of(path) + ": " + ec.message() + " (what was is in " + utf8Of(outcome.before.path) + ")");
        break;
    }
  }
  return outcome;
}

std::optional<fs::path> findGeneration(const fs::path& dataFolder, std::string_view utf8) {
  const fs::path given = pathOfUtf8(utf8);
  std::error_code ec;
  // Text with a folder part is taken as a path and is not looked for in the backup folders. A bare
  // name is tried in those first, then in the current directory.
  if (given.has_parent_path() || given.is_absolute()) {
    if (fs::is_regular_file(given, ec)) return given;
    return std::nullopt;
  }
  for (const fs::path& folder : backupTargets(dataFolder))
    if (fs::is_regular_file(folder / given, ec)) return folder / given;
  if (fs::is_regular_file(given, ec)) return given;
  return std::nullopt;
}

}  // namespace nuvelo
