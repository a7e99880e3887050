#include "progress/folder_progress.h"

#include "ledger/settings_file.h"
#include "progress/goal_settings.h"
#include "text/text.h"

namespace nuvelo {

double keptRate(const std::filesystem::path& folder) { return valueOf(FixedText<4>(readSetting(folder, "RIZUMU"))); }

ProgressFigures folderProgress(const std::filesystem::path& folder, double rate, Date today, std::optional<int> year) {
  const LedgerHistory history = loadLedgerHistory(folder);
  return computeProgress(history, rate, today, readKeptGoal(folder).goal, year);
}

}  // namespace nuvelo
