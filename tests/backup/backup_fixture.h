#pragma once
// A data folder for the backup tests: NUVELO.INI and year files written as
// bytes, a clock that reads what the test sets, and the generations of a folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backup/generation.h"
#include "cli/ledger_fixture.h"
#include "platform/atomic_file.h"

namespace nuvelo::testing {

inline LocalTime at(int y, int m, int d, int hour = 8, int minute = 15) {
  return {*Date::fromYmd(y, m, d), hour, minute, 0};
}

// Every file under `folder` but the backup folder, by its path inside, with its bytes.
inline std::map<std::string, std::string> diaryFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  const std::filesystem::path backups = backupFolder(folder);
  for (auto it = std::filesystem::recursive_directory_iterator(folder);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (it->path() == backups) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().filename() != ".nuvelo.lock") {
      const std::u8string inside = it->path().lexically_relative(folder).generic_u8string();
      out[std::string(inside.begin(), inside.end())] = readBytes(it->path());
    }
  }
  return out;
}

// A generation's entries by name.
inline std::map<std::string, std::string> entriesOf(const std::filesystem::path& generation) {
  std::map<std::string, std::string> out;
  for (const zip::Entry& e : readGeneration(generation)) out[e.name] = e.bytes;
  return out;
}

inline std::vector<std::string> generationNames(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const GenerationFile& g : listGenerations(folder)) out.push_back(utf8Of(g.path.filename()));
  return out;
}

// A folder with settings and two years that hold a few days.
class BackupFolder : public LedgerFolder {
 public:
  BackupFolder() {
    writeLedger(1998, monthBlock(1998, 12, {{5, {U"120", U"よい日"}}, {6, {U" 45", U""}}}));
    writeLedger(1999, monthBlock(1999, 1, {{1, {U" 30", U"元日"}}}));
  }
  std::filesystem::path backups() const { return backupFolder(path()); }
};

}  // namespace nuvelo::testing
