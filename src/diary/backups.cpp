#include "diary/backups.h"

#include "backup/conflict_copies.h"
#include "backup/restore.h"
#include "codepage/sjis.h"
#include "ledger/settings_file.h"
#include "platform/folder_lock.h"
#include "report/failure.h"
#include "text/text.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

std::u32string stampText(const GenerationName& name) {
  return name.time.date.slashed() + U" " + zeroPadded(name.time.hour, 2) + U":" + zeroPadded(name.time.minute, 2);
}

}  // namespace

void backupBeforeSave(Diary& diary) {
  const BackupAttempt attempt = diary.backups.beforeWrite(diary.state.folder);
  for (const std::string& reason : attempt.failures) diary.messages.logFailure(kBackupWarning, reason);
  if (attempt.warn) diary.messages.show(MessageKind::Warning, kBackupWarning);
}

void noticeConflictCopies(Diary& diary) {
  const std::vector<ConflictCopy> copies = findConflictCopies(diary.state.folder);
  if (copies.empty()) return;
  std::u32string text = U"同期ツールが残した競合コピーがあります。その記録は統合するまで日記に出ません:";
  for (const ConflictCopy& c : copies) text += U"\r\n" + fromUtf8(c.shown);
  text += U"\r\n統合するには: nuvelo-ledger merge ファイル名";
  diary.messages.show(MessageKind::Information, text);
}

bool backUpNow(Diary& diary) {
  const BackupAttempt attempt =
      backUpInto(diary.state.folder, backupTargets(diary.state.folder), GenerationKind::Manual, diary.backups.now());
  std::string reasons;
  for (const std::string& reason : attempt.failures) reasons += (reasons.empty() ? "" : "; ") + reason;
  if (attempt.made.empty() && reasons.empty()) reasons = "the folder holds none of the diary's files yet";
  if (!reasons.empty()) reportFailure(diary.messages, kBackupNowFailure, reasons);
  return !attempt.made.empty();
}

bool restoreFromGeneration(Diary& diary, const GenerationFile& generation) {
  const FolderLock* lock = diary.backups.lock;
  if (!lock || !lock->held()) {
    diary.messages.show(MessageKind::Warning, kRestoreWithoutLock);
    return false;
  }
  const std::u32string question =
      stampText(generation.name) +
      U" のバックアップに戻しますか？\r\n今の記録は「復元前」のバックアップとして残ります。";
  enum Answer : std::size_t { Restore, Cancel };
  if (diary.messages.ask(question, {U"復元する", U"キャンセル"}) != Restore) return false;
  const bool restored = guarded(diary.messages, kRestoreFailure, [&] {
    restoreGeneration(*lock, diary.state.folder, readGeneration(generation.path), diary.backups.now());
  });
  // The files may have changed even when a later one failed: the page follows what is there.
  const Settings kept = readSettings(diary.state.folder);
  diary.state.rate = kept.personal.perHour();
  diary.state.options = kept.options;
  rebuildMonthPage(diary);
  if (restored) diary.messages.show(MessageKind::Information, kRestored);
  return restored;
}

bool chooseSecondBackupFolder(Diary& diary, const fs::path& folder) {
  const std::u32string text = fromUtf8(utf8Of(folder));
  if (sjis::decode(sjis::encode(text)) != text) {
    diary.messages.show(MessageKind::Warning,
                        U"このフォルダの名前にはNUVELO.INIに書けない文字があります。別のフォルダを選んでください。");
    return false;
  }
  return guarded(diary.messages, U"バックアップ先の設定ｴﾗｰ", [&] {
    backupBeforeSave(diary);
    if (!writeBackupFolder(diary.state.folder, text))
      throw Failure(utf8Of(settingsPath(diary.state.folder)) + ": cannot write BACKUPTO: " + systemErrorText());
    diary.state.options.backupFolder = text;
  });
}

}  // namespace nuvelo
