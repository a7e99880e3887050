#pragma once
// The help texts of nuvelo-ledger, Japanese and English, as --help prints them.

namespace nuvelo::ledger_tool {

extern const char kMainHelp[];
extern const char kCheckHelp[];
extern const char kExportHelp[];
extern const char kImportHelp[];
extern const char kStatsHelp[];
extern const char kBackupHelp[];
extern const char kBackupsHelp[];
extern const char kRestoreHelp[];
extern const char kMergeHelp[];
extern const char kSearchHelp[];

}  // namespace nuvelo::ledger_tool
