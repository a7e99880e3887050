#pragma once
// バックアップ: the backup generations of the diary's folder, newest first
// (date and time, kind, days recorded, their minutes, where it is), with
// 今すぐ保存, 復元 and the choice of a second folder. What each button does is
// the diary's (diary/backups.h); the window lists again after it.

#include <QDialog>
#include <vector>

#include "backup/generation.h"
#include "diary/diary.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace nuvelo::ui {

class BackupWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BackupWindow(Diary& diary, QWidget* parent = nullptr);

  // Reads the backup folders again.
  void refresh();
  const std::vector<ListedGeneration>& listed() const { return listed_; }

 signals:
  // A restore has changed the diary's files: the page is rebuilt already.
  void restored();

 private:
  void backUp();
  void restore();
  void chooseSecondFolder();
  void clearSecondFolder();
  void updateButtons();

  Diary& diary_;
  std::vector<ListedGeneration> listed_;
  QTreeWidget* list_ = nullptr;
  QPushButton* backUpNow_ = nullptr;
  QPushButton* restore_ = nullptr;
  QPushButton* clearSecond_ = nullptr;
  QLabel* secondFolder_ = nullptr;
};

// Opens the window over `parent` until it is closed. True when a restore changed the files.
bool openBackupWindow(Diary& diary, QWidget* parent);

}  // namespace nuvelo::ui
