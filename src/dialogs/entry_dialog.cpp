#include "dialogs/entry_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "diary/day_entry.h"
#include "report/failure.h"
#include "widgets/theme.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

// frm入力: the minutes and the note of one day. 入力 is the default button,
// so Enter (either key) records; Esc and the close box leave with nothing.
class EntryDialog : public QDialog {
  Q_OBJECT

 public:
  EntryDialog(const EntryForm& form, Messages& messages, QWidget* parent, Theme theme);
  const std::optional<DayEntry>& entry() const { return entry_; }

 private:
  void load(const EntryForm& form);
  void enter();

  Messages& messages_;
  std::optional<DayEntry> entry_;
  QLabel* date_ = nullptr;
  QLineEdit* minutes_ = nullptr;
  QLineEdit* note_ = nullptr;
};

QLabel* textLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry) {
  auto* l = new QLabel(text, parent);
  name(l, objectName, text);
  l->setGeometry(geometry);
  l->setFont(diaryFont(9));
  return l;
}

EntryDialog::EntryDialog(const EntryForm& form, Messages& messages, QWidget* parent, Theme theme)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages) {
  setWindowTitle(QStringLiteral("勝利の入力"));
  name(this, QStringLiteral("frm入力"), QStringLiteral("勝利の入力"));
  setFixedSize(twips(4110), twips(1635));
  setSizeGripEnabled(false);
  setFont(diaryFont(9));

  date_ = new QLabel(QStringLiteral("1998/12/31"), this);
  name(date_, QStringLiteral("lbl年月日"), QStringLiteral("1998/12/31"));
  date_->setGeometry(twipsRect(240, 120, 1455, 265));
  date_->setFont(diaryFont(9.75, true));
  date_->setAlignment(Qt::AlignCenter);
  date_->setFrameShape(QFrame::Box);
  date_->setAutoFillBackground(true);
  QPalette grey = date_->palette();
  grey.setColor(QPalette::Window, qColour(Colour::TotalsBox, theme));
  grey.setColor(QPalette::WindowText, qColour(Colour::TotalsText, theme));
  date_->setPalette(grey);

  textLabel(this, QStringLiteral("Label2"), QStringLiteral("題目の分数"), twipsRect(120, 510, 975, 255));

  minutes_ = new QLineEdit(QStringLiteral("999"), this);
  name(minutes_, QStringLiteral("txtHun"), QStringLiteral("題目の分数"));
  minutes_->setGeometry(twipsRect(1200, 480, 430, 270));
  minutes_->setFont(diaryFont(9));
  minutes_->setMaxLength(3);
  minutes_->setAlignment(Qt::AlignCenter);
  minutes_->setToolTip(QStringLiteral("半角数字のみ入力可"));
  minutes_->setAccessibleDescription(minutes_->toolTip());
  // Half-width digits only: the input method stays off here.
  minutes_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
  minutes_->setAttribute(Qt::WA_InputMethodEnabled, false);

  textLabel(this, QStringLiteral("Label1"), QStringLiteral("ひとこと"), twipsRect(120, 875, 735, 255));

  note_ = new QLineEdit(QStringLiteral("あああああいいいいいうううううえ"), this);
  name(note_, QStringLiteral("txtNote"), QStringLiteral("ひとこと"));
  note_->setGeometry(twipsRect(960, 840, 3015, 270));
  note_->setFont(diaryFont(9));
  note_->setMaxLength(16);
  note_->setToolTip(QStringLiteral("全角文字のみ入力可"));
  note_->setAccessibleDescription(note_->toolTip());
  // Full-width Japanese text: the input method is on.
  note_->setInputMethodHints(Qt::ImhNone);
  note_->setAttribute(Qt::WA_InputMethodEnabled, true);

  auto* enterButton = new QPushButton(QStringLiteral("入力"), this);
  name(enterButton, QStringLiteral("cmdEnter"), QStringLiteral("入力"));
  enterButton->setGeometry(twipsRect(2760, 1200, 855, 375));
  enterButton->setFont(diaryFont(9));
  enterButton->setToolTip(QStringLiteral("勝利の記録を行います"));
  enterButton->setAccessibleDescription(enterButton->toolTip());
  enterButton->setAutoDefault(true);
  enterButton->setDefault(true);
  connect(enterButton, &QPushButton::clicked, this, [this] { enter(); });

  colourBlock(this, QStringLiteral("Label3"), kBlue, twipsRect(2760, 120, 255, 375), QStringLiteral("青"));
  colourBlock(this, QStringLiteral("Label4"), kYellow, twipsRect(3015, 120, 255, 375), QStringLiteral("黄"));
  colourBlock(this, QStringLiteral("Label5"), kRed, twipsRect(3270, 120, 255, 375), QStringLiteral("赤"));

  setTabOrder(minutes_, note_);
  setTabOrder(note_, enterButton);
  load(form);
  minutes_->setFocus();
}

// Its messages carry the name Form_Load (of frm入力).
void EntryDialog::load(const EntryForm& form) {
  guarded(messages_, U"入力ﾛｰﾄﾞｴﾗｰ Form_Load", [&] {
    date_->setText(toQString(form.dateLabel));
    date_->setAccessibleName(date_->text());
    minutes_->setText(toQString(form.minutes));
    note_->setText(toQString(form.note));
  });
}

// Its messages carry the name cmdEnter.
void EntryDialog::enter() {
  guarded(messages_, U"入力ｴﾗｰ cmdEnter", [&] {
    entry_ = checkDayEntry(fromQString(minutes_->text()), fromQString(note_->text()), messages_);
    if (entry_) accept();
  });
}

}  // namespace

std::optional<DayEntry> askDayEntry(const EntryForm& form, Messages& messages, QWidget* parent, Theme theme) {
  EntryDialog dialog(form, messages, parent, theme);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.entry();
}

}  // namespace nuvelo::ui

#include "entry_dialog.moc"
