#pragma once
// frmAbout as a class, so tests can open it without a modal loop and give it
// their own way of starting the system-information tool.

#include <QDialog>
#include <functional>

#include "diary/about_info.h"
#include "diary/diary.h"

class QLabel;
class QPushButton;

namespace nuvelo::ui {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  using SysInfoAction = std::function<void(Messages&)>;
  // The texts are read here, at every opening. `sysInfo` runs on ｼｽﾃﾑ情報;
  // by default the real StartSysInfo.
  AboutDialog(Diary& diary, QWidget* parent = nullptr, SysInfoAction sysInfo = {});

 private:
  Diary& diary_;
  SysInfoAction sysInfo_;
};

// frmAbout, shown modally.
void showAboutDialog(Diary& diary, QWidget* parent);

}  // namespace nuvelo::ui
