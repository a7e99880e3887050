#include "app/remind_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {
// A time offered when none is set yet: the evening, before the day ends.
constexpr TimeOfDay kSuggested{21, 0};
}  // namespace

RemindDialog::RemindDialog(std::optional<TimeOfDay> current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmRemind"));
  setWindowTitle(QStringLiteral("通知の時刻"));
  setAccessibleName(windowTitle());

  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("この時刻になっても今日の唱題が記録されていなければ、通知領域でお知らせします。"), this);
  name(intro, QStringLiteral("lblRemindIntro"), intro->text());
  intro->setWordWrap(true);
  layout->addWidget(intro);

  remind_ = new QCheckBox(QStringLiteral("毎日知らせる(&R)"), this);
  name(remind_, QStringLiteral("chkRemind"), QStringLiteral("毎日知らせる"));
  remind_->setChecked(current.has_value());
  layout->addWidget(remind_);

  auto* form = new QFormLayout;
  time_ = new QTimeEdit(this);
  name(time_, QStringLiteral("timRemind"), QStringLiteral("知らせる時刻"));
  time_->setDisplayFormat(QStringLiteral("HH:mm"));
  const TimeOfDay shown = current.value_or(kSuggested);
  time_->setTime(QTime(shown.hour, shown.minute));
  time_->setEnabled(remind_->isChecked());
  auto* timeCaption = new QLabel(QStringLiteral("時刻(&T):"), this);
  name(timeCaption, QStringLiteral("lblRemindTime"), QStringLiteral("時刻"));
  timeCaption->setBuddy(time_);
  form->addRow(timeCaption, time_);
  layout->addLayout(form);
  connect(remind_, &QCheckBox::toggled, time_, &QWidget::setEnabled);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("btnsRemind"));
  buttons->setAccessibleName(QStringLiteral("ボタン"));
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  name(ok, QStringLiteral("cmdRemindOK"), QStringLiteral("OK"));
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setText(QStringLiteral("ｷｬﾝｾﾙ"));
  name(cancel, QStringLiteral("cmdRemindCancel"), QStringLiteral("ｷｬﾝｾﾙ"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setFixedSize(sizeHint());
}

std::optional<TimeOfDay> RemindDialog::chosen() const {
  if (!remind_->isChecked()) return std::nullopt;
  const QTime t = time_->time();
  return TimeOfDay{t.hour(), t.minute()};
}

std::optional<std::optional<TimeOfDay>> askRemindTime(std::optional<TimeOfDay> current, QWidget* parent) {
  RemindDialog dialog(current, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace nuvelo::ui
