#pragma once
// The diary's backups: the automatic generation before its first save of a
// day, the notice of sync tools' conflicting copies at start-up, and what the
// backup window does: the generations listed, one made by hand, a restore,
// the second folder chosen.

#include <filesystem>
#include <optional>
#include <vector>

#include "backup/generation.h"
#include "diary/diary.h"

namespace nuvelo {

inline constexpr char32_t kBackupWarning[] = U"バックアップを作れませんでした。保存はこのまま続けます。";
inline constexpr char32_t kBackupNowFailure[] = U"バックアップを保存できませんでした";
inline constexpr char32_t kRestoreFailure[] = U"復元できませんでした";
inline constexpr char32_t kRestoreWithoutLock[] = U"記帳フォルダをロックできないため、復元できません。";
inline constexpr char32_t kRestored[] = U"復元しました。\r\n元に戻すには「復元前」のバックアップを復元してください。";

// Before every save of the diary's files: the day's automatic generation
// when this is its first save. A failure never stops the save: the reason
// goes to standard error, and the first of a day is one warning.
void backupBeforeSave(Diary& diary);

// At start-up: one notice naming the conflicting copies in the folder, when there are.
void noticeConflictCopies(Diary& diary);

// 今すぐ保存: a generation made by hand into each backup folder. False when
// none was made; a folder that failed is a failure message.
bool backUpNow(Diary& diary);

// 復元: asks first, then restores the generation under the diary's folder
// lock, reads the settings again and rebuilds the page. True when restored.
bool restoreFromGeneration(Diary& diary, const GenerationFile& generation);

// The second folder for the generations, kept in [NUVELO]; an empty path
// sets none. False when it was not kept (a name NUVELO.INI cannot hold, a failed write).
bool chooseSecondBackupFolder(Diary& diary, const std::filesystem::path& folder);

}  // namespace nuvelo
