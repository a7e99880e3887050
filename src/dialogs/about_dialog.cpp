#include "dialogs/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "platform/sysinfo.h"
#include "widgets/theme.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {
namespace {

QLabel* textLabel(QWidget* parent, const QString& objectName, const std::u32string& text, const QRect& place) {
  auto* l = new QLabel(toQString(text), parent);
  name(l, objectName, l->text());
  l->setGeometry(place);
  return l;
}

}  // namespace

AboutDialog::AboutDialog(Diary& diary, QWidget* parent, SysInfoAction sysInfo)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      diary_(diary),
      sysInfo_(sysInfo ? std::move(sysInfo) : SysInfoAction([](Messages& m) { StartSysInfo(m); })) {
  const AboutTexts texts = aboutTexts(diary_.state.folder);
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(toQString(texts.caption));
  setAccessibleName(windowTitle());
  setFixedSize(twips(5730), twips(3270));
  move(twips(2340), twips(1935));

  colourBlock(this, QStringLiteral("Label3"), kBlue, twipsRect(120, 240, 255, 375), QStringLiteral("青"));
  colourBlock(this, QStringLiteral("Label4"), kYellow, twipsRect(375, 240, 255, 375), QStringLiteral("黄"));
  colourBlock(this, QStringLiteral("Label5"), kRed, twipsRect(630, 240, 255, 375), QStringLiteral("赤"));

  QLabel* title = textLabel(this, QStringLiteral("lblTitle"), texts.title, twipsRect(1050, 240, 3885, 360));
  QPalette p = title->palette();
  p.setColor(QPalette::WindowText, qColour(Colour::TitleText, diary_.state.options.theme));
  title->setPalette(p);
  textLabel(this, QStringLiteral("lblID"), texts.userName, twipsRect(1080, 720, 3885, 375));

  // Grey over white: a thin raised rule under the user line.
  ruleLine(this, QStringLiteral("Line1_1"), qColour(Colour::RuleShadow, diary_.state.options.theme), 90, 5654, 1245, 1);
  ruleLine(this, QStringLiteral("Line1_0"), qColour(Colour::RuleLight, diary_.state.options.theme), 105, 5654, 1260, 2);

  textLabel(this, QStringLiteral("lblSetumei"), texts.rights, twipsRect(1080, 1440, 3885, 375));
  textLabel(this, QStringLiteral("lblHP"), texts.web, twipsRect(1080, 1920, 3885, 255));
  textLabel(this, QStringLiteral("lblMail"), texts.mail, twipsRect(1080, 2160, 3885, 255));
  textLabel(this, QStringLiteral("lblC"), texts.copyright, twipsRect(1080, 2520, 3885, 255));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  name(ok, QStringLiteral("cmdOK"), QStringLiteral("OK"));
  ok->setGeometry(twipsRect(2640, 2880, 1310, 345));
  // Enter presses the default button; Esc rejects, which closes the dialog the same way.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* sys = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
  name(sys, QStringLiteral("cmdSysInfo"), QStringLiteral("ｼｽﾃﾑ情報..."));
  sys->setGeometry(twipsRect(4200, 2880, 1310, 345));
  connect(sys, &QPushButton::clicked, this, [this] { sysInfo_(diary_.messages); });

  ok->setFocus();
}

void showAboutDialog(Diary& diary, QWidget* parent) {
  AboutDialog dialog(diary, parent);
  dialog.exec();
}

}  // namespace nuvelo::ui
