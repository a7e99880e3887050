#include "progress/folder_progress.h"

#include "ledger/settings_file.h"
#include "progress/goal_settings.h"

namespace nuvelo {

double keptRate(const std::filesystem::path& folder) { return readSettings(folder).personal.perHour(); }

FolderProgress folderProgress(const std::filesystem::path& folder, double rate, Date today, std::optional<int> year) {
  const LedgerHistory history = loadLedgerHistory(folder);
  return {computeProgress(history, rate, today, readKeptGoal(folder).goal, year), history.unreadableYears()};
}

}  // namespace nuvelo
