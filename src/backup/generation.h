#pragma once
// Backup generations: one zip file each, holding NUVELO.INI and every
// REDOZAV/*.pelrin as they were, named after the local minute it was made and
// why: "Nuvelo-2026-12-20-0815.zip" before the first save of a day,
// "-手動" made by hand, "-復元前" before a restore, "-統合前" before a merge.
// They live in バックアップ inside the data folder, which nothing that reads
// the diary's files looks into, and optionally in a second folder of the user's.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/local_time.h"
#include "backup/zip_archive.h"

#include "platform/folder_lock.h"

namespace nuvelo {

// バックアップ, beside NUVELO.INI and REDOZAV.
std::filesystem::path backupFolder(const std::filesystem::path& dataFolder);
// The second folder kept in [NUVELO] (relative to the data folder when not absolute), when one is set.
std::optional<std::filesystem::path> secondBackupFolder(const std::filesystem::path& dataFolder);
// Where generations go: the backup folder, then the second folder when it is another.
std::vector<std::filesystem::path> backupTargets(const std::filesystem::path& dataFolder);

// Paths as UTF-8 text and back, alike on every system: string() would be the
// Windows code page there, and a Japanese name lost.
std::string utf8Of(const std::filesystem::path& path);
std::filesystem::path pathOfUtf8(std::string_view utf8);

enum class GenerationKind { Automatic, Manual, BeforeRestore, BeforeMerge };

struct GenerationName {
  LocalTime time;  // to the minute
  GenerationKind kind = GenerationKind::Automatic;
  int sequence = 1;  // 2, 3 ... for another of the same minute and kind
  bool operator==(const GenerationName&) const = default;
};

// "Nuvelo-2026-12-20-0815.zip", "Nuvelo-2026-12-20-0815-手動.zip", "...-手動-2.zip".
std::string generationFileName(const GenerationName& name);
std::optional<GenerationName> parseGenerationFileName(std::string_view utf8);
// Removes from the backup folder what a killed generation write left, and
// nothing else; only while `lock` (the data folder's) is held.
std::size_t removeStaleGenerationWrites(const FolderLock& lock, const std::filesystem::path& dataFolder);
// Made earlier: by minute, then by sequence.
bool madeBefore(const GenerationName& a, const GenerationName& b);

struct GenerationFile {
  std::filesystem::path path;
  GenerationName name;
};

// The generations in `folder`, oldest first; nothing else there is listed, and
// a missing folder has none.
std::vector<GenerationFile> listGenerations(const std::filesystem::path& folder);

// What a generation holds, by its name in the archive: "NUVELO.INI", "REDOZAV/1998.pelrin".
using Snapshot = std::vector<zip::Entry>;
inline constexpr char kSettingsEntry[] = "NUVELO.INI";
// The year of an entry "REDOZAV/YYYY.pelrin"; nothing for any other entry.
std::optional<int> yearOfEntry(std::string_view name);

// NUVELO.INI and every regular REDOZAV/*.pelrin of the data folder as they are
// now. Throws Failure when one of them cannot be read.
Snapshot takeSnapshot(const std::filesystem::path& dataFolder);

// Writes the snapshot as a new generation in `folder` (made when missing),
// never over another one. Throws Failure.
GenerationFile writeGeneration(const std::filesystem::path& folder, const Snapshot& snapshot, GenerationKind kind,
                               const LocalTime& time);
// A generation's files. Throws Failure when it cannot be read or is no archive this program wrote.
Snapshot readGeneration(const std::filesystem::path& path);

// Days recorded (minutes or note not blank, as export counts them) and their minutes.
struct GenerationSummary {
  std::size_t days = 0;
  std::int64_t minutes = 0;
};
GenerationSummary summarize(const Snapshot& snapshot);

struct ListedGeneration {
  GenerationFile file;
  std::filesystem::path folder;              // the backup folder it is in
  std::optional<GenerationSummary> summary;  // none when it cannot be read
  std::string fault;                         // why not
};
// The generations of every backup target of the data folder, newest first.
std::vector<ListedGeneration> listBackups(const std::filesystem::path& dataFolder);

}  // namespace nuvelo
