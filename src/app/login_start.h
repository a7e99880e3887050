#pragma once
// ログイン時に開く: the diary opened in its data folder when the user logs in,
// through the system's own place for that (platform/autostart.h). Off by
// default; the check mark is whether the entry is there.

#include <QObject>
#include <filesystem>

#include "diary/diary.h"

class QAction;

namespace nuvelo::ui {

class LoginStart : public QObject {
  Q_OBJECT
 public:
  LoginStart(Diary& diary, QObject* parent);

  QAction* action() const { return action_; }
  // Where the entry is kept (the system's place), and the program it starts
  // (this one); tests give their own.
  void setFolder(std::filesystem::path folder);
  void setProgram(std::filesystem::path program) { program_ = std::move(program); }
  const std::filesystem::path& folder() const { return folder_; }

  // The check mark from the entry's presence.
  void refresh();
  // Writes or removes the entry; a failure shows "ﾒﾆｭｰｴﾗｰ Menumenu".
  void choose(bool on);

 private:
  Diary& diary_;
  QAction* action_ = nullptr;
  std::filesystem::path folder_;
  std::filesystem::path program_;
};

}  // namespace nuvelo::ui
