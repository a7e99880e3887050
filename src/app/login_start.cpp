#include "app/login_start.h"

#include <QAction>
#include <QCoreApplication>

#include "platform/autostart.h"
#include "report/failure.h"

namespace nuvelo::ui {

namespace fs = std::filesystem;

namespace {

fs::path pathOf(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return fs::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size())));
}

}  // namespace

LoginStart::LoginStart(Diary& diary, QObject* parent)
    : QObject(parent),
      diary_(diary),
      folder_(autostartFolder()),
      program_(pathOf(QCoreApplication::applicationFilePath())) {
  setObjectName(QStringLiteral("loginStart"));
  action_ = new QAction(QStringLiteral("ログイン時に開く(&L)"), this);
  action_->setObjectName(QStringLiteral("mnuLoginStart"));
  action_->setCheckable(true);
  connect(action_, &QAction::triggered, this, &LoginStart::choose);
  refresh();
}

void LoginStart::setFolder(fs::path folder) {
  folder_ = std::move(folder);
  refresh();
}

void LoginStart::refresh() {
  action_->setEnabled(!folder_.empty());
  action_->setChecked(autostartEnabled(folder_));
  action_->setToolTip(folder_.empty() ? QStringLiteral("この環境ではログイン時に開く場所が分かりません")
                                      : QStringLiteral("ログインしたときにこのフォルダの日記を開きます"));
}

// Its messages carry the name Menumenu, as the menu's other items.
void LoginStart::choose(bool on) {
  guarded(diary_.messages, U"ﾒﾆｭｰｴﾗｰ Menumenu", [&] {
    std::error_code ec;
    const fs::path folder = fs::absolute(diary_.state.folder, ec);
    if (on ? !writeAutostart({program_, ec ? diary_.state.folder : folder}, folder_) : !removeAutostart(folder_))
      throw Failure((on ? "cannot write " : "cannot remove ") + autostartFile(folder_).string());
  });
  refresh();
}

}  // namespace nuvelo::ui
