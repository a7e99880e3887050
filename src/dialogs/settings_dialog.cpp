#include "dialogs/settings_dialog.h"

#include <algorithm>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "diary/settings_form.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {
namespace {

constexpr int kSaveButton = 0;
constexpr int kCancelButton = 1;

// frm設定. 設定 is the default button, so Enter saves; Esc, the close box and
// every other way of closing the window act as ｷｬﾝｾﾙ.
class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  SettingsDialog(Diary& diary, QWidget* parent)
      : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
        form_(diary) {
    name(this, QStringLiteral("frm設定"), QStringLiteral("設定"));
    setWindowTitle(QStringLiteral("設定"));
    setFont(diaryFont(9));
    setFixedSize(twips(3975), twips(2160));
    setSizeGripEnabled(false);

    label(QStringLiteral("lbl氏名"), QStringLiteral("氏名"), 600, 310, 375, 255);
    name_ = textBox(QStringLiteral("txt氏名"), QStringLiteral("氏名"), 1800, 240, 1815, 270, 12, true,
                    QStringLiteral("全角入力"));
    label(QStringLiteral("Label4"), QStringLiteral("記帳年月(西暦)"), 240, 780, 1335, 255);
    year_ = textBox(QStringLiteral("txt年"), QStringLiteral("記帳年月の年"), 1800, 720, 550, 270, 4, false,
                    QStringLiteral("半角入力：入力例1998"));
    label(QStringLiteral("Label1"), QStringLiteral("年"), 2415, 795, 255, 255);
    month_ = textBox(QStringLiteral("txt月"), QStringLiteral("記帳年月の月"), 2760, 720, 365, 270, 2, false,
                     QStringLiteral("半角入力：入力例12"));
    label(QStringLiteral("Label2"), QStringLiteral("月"), 3135, 795, 255, 255);
    label(QStringLiteral("Label3"), QStringLiteral("一時間あたり遍数"), 120, 1260, 1455, 255);
    rhythm_ = textBox(QStringLiteral("txtリズム"), QStringLiteral("一時間あたり遍数"), 1800, 1200, 550, 270, 4, false,
                      QStringLiteral("半角入力：入力例3000"));
    label(QStringLiteral("Label8"), QStringLiteral("遍／時間"), 2400, 1320, 255, 255);

    QPushButton* save = button(kSaveButton, QStringLiteral("設定"), 1800, QStringLiteral("設定を保存します"));
    save->setDefault(true);
    QPushButton* cancel =
        button(kCancelButton, QStringLiteral("ｷｬﾝｾﾙ"), 2760, QStringLiteral("設定ダイアログを閉じます"));

    colourBlock(this, QStringLiteral("Label7"), kBlue, twipsRect(600, 1680, 255, 375), QStringLiteral("青"));
    colourBlock(this, QStringLiteral("Label6"), kYellow, twipsRect(855, 1680, 255, 375), QStringLiteral("黄"));
    colourBlock(this, QStringLiteral("Label5"), kRed, twipsRect(1110, 1680, 255, 375), QStringLiteral("赤"));

    setTabOrder(name_, year_);
    setTabOrder(year_, month_);
    setTabOrder(month_, rhythm_);
    setTabOrder(rhythm_, save);
    setTabOrder(save, cancel);

    const SettingsBoxes boxes = form_.load();
    name_->setText(toQString(boxes.name));
    year_->setText(toQString(boxes.year));
    month_->setText(toQString(boxes.month));
    rhythm_->setText(toQString(boxes.rhythm));
    name_->setFocus(Qt::OtherFocusReason);
  }

 private:
  void label(const QString& objectName, const QString& caption, int l, int t, int w, int h) {
    auto* lab = new QLabel(caption, this);
    ui::name(lab, objectName, caption);
    QRect r = twipsRect(l, t, w, h);
    // Grow a label that is too narrow for its caption, as an auto-sized label would.
    r.setWidth(std::max(r.width(), lab->sizeHint().width()));
    lab->setGeometry(r);
  }

  QLineEdit* textBox(const QString& objectName, const QString& accessible, int l, int t, int w, int h, int maxLength,
                     bool japanese, const QString& tip) {
    auto* box = new QLineEdit(this);
    ui::name(box, objectName, accessible);
    box->setGeometry(twipsRect(l, t, w, h));
    box->setMaxLength(maxLength);
    box->setToolTip(tip);
    box->setAccessibleDescription(tip);
    // The name takes Japanese text; the number boxes keep the input method off.
    box->setAttribute(Qt::WA_InputMethodEnabled, japanese);
    box->setInputMethodHints(japanese ? Qt::ImhNone
                                      : Qt::ImhPreferNumbers | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    return box;
  }

  QPushButton* button(int index, const QString& caption, int left, const QString& tip) {
    auto* b = new QPushButton(caption, this);
    ui::name(b, QStringLiteral("cmd設定(%1)").arg(index), caption);
    b->setGeometry(twipsRect(left, 1680, 720, 360));
    b->setToolTip(tip);
    b->setAccessibleDescription(tip);
    // A button with the focus takes Enter; elsewhere it goes to 設定.
    b->setAutoDefault(true);
    connect(b, &QPushButton::clicked, this, [this, index] { click(index); });
    return b;
  }

  void click(int index) {
    const SettingsBoxes boxes{fromQString(name_->text()), fromQString(year_->text()), fromQString(month_->text()),
                              fromQString(rhythm_->text())};
    if (index != kCancelButton && form_.save(boxes) != SettingsStep::Close) return;
    done(index == kCancelButton ? QDialog::Rejected : QDialog::Accepted);
  }

  SettingsForm form_;
  QLineEdit* name_ = nullptr;
  QLineEdit* year_ = nullptr;
  QLineEdit* month_ = nullptr;
  QLineEdit* rhythm_ = nullptr;
};

}  // namespace

SettingsResult askSettings(Diary& diary, QWidget* parent) {
  // Loaded anew at each opening, so the prefill runs every time.
  SettingsDialog dialog(diary, parent);
  return dialog.exec() == QDialog::Accepted ? SettingsResult::Saved : SettingsResult::Cancelled;
}

}  // namespace nuvelo::ui

#include "settings_dialog.moc"
