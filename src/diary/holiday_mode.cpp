#include "diary/holiday_mode.h"

#include "diary/backups.h"
#include "ledger/settings_file.h"
#include "platform/file_error.h"
#include "report/failure.h"

namespace nuvelo {

void setHolidayMode(Diary& diary, HolidayMode mode) {
  if (!mayWrite(diary)) return;
  guarded(diary.messages, U"祝日表示ｴﾗｰ mnuHolidaysByLaw", [&] {
    // Memory follows the file only once the file holds the new mode, so the
    // next start shows what the page shows now.
    backupBeforeSave(diary);
    if (!writeHolidayMode(diary.state.folder, mode))
      throw Failure(pathText(settingsPath(diary.state.folder)) + ": cannot write HOLIDAYS: " + systemErrorText());
    diary.state.options.holidays = mode;
    rebuildMonthPage(diary);
  });
}

}  // namespace nuvelo
