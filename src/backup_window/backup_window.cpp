/*
 * Shows the backup generations in a dialog and passes each button on to a function of the diary.
 * refresh fills listed_ and the tree in one loop, so row i of the tree is listed_[i];
 * updateButtons and restore depend on that, and sorting the tree alone would break it. The actions
 * refresh after the diary's call whatever its result. openBackupWindow runs the dialog and learns
 * of a restore through the restored signal.
 */
#include "backup_window/backup_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diary/backups.h"
#include "text/text.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

// Indexes both the texts of a row and the tree's columns, so the order must match the header
// labels; Columns, last, is their number.
enum Column { When, Kind, Days, Minutes, Where, Columns };

QString kindText(GenerationKind kind) {
  switch (kind) {
    case GenerationKind::Automatic:
      return QStringLiteral("自動");
    case GenerationKind::Manual:
      return QStringLiteral("手動");
    case GenerationKind::BeforeRestore:
      return QStringLiteral("復元前");
    case GenerationKind::BeforeMerge:
      return QStringLiteral("統合前");
  }
  return {};
}

QString utf8Text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The parent owns the button. The accessible name leaves out the '&' that marks the shortcut key:
// "復元(&R)…" is announced as "復元(R)…".
QPushButton* button(QWidget* parent, const char* objectName, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QLatin1String(objectName));
  b->setAccessibleName(b->text().remove(QLatin1Char('&')));
  return b;
}

}  // namespace

BackupWindow::BackupWindow(Diary& diary, QWidget* parent) : QDialog(parent), diary_(diary) {
  setObjectName(QStringLiteral("frmBackup"));
  setWindowTitle(QStringLiteral("バックアップ"));
  setAccessibleName(windowTitle());

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("lstGenerations"));
  list_->setAccessibleName(QStringLiteral("バックアップの一覧"));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("種類"), QStringLiteral("記録のある日"),
                          QStringLiteral("合計(分)"), QStringLiteral("場所")});
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setMinimumSize(640, 280);

  backUpNow_ = button(this, "cmdBackupNow", "今すぐ保存(&N)");
  restore_ = button(this, "cmdRestore", "復元(&R)…");
  auto* close = button(this, "cmdClose", "閉じる(&C)");
  auto* chooseSecond = button(this, "cmdSecondFolder", "2番目の保存先(&F)…");
  clearSecond_ = button(this, "cmdClearSecondFolder", "解除(&D)");
  secondFolder_ = new QLabel(this);
  secondFolder_->setObjectName(QStringLiteral("lblSecondFolder"));

  auto* second = new QHBoxLayout;
  second->addWidget(secondFolder_, 1);
  second->addWidget(chooseSecond);
  second->addWidget(clearSecond_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(backUpNow_);
  buttons->addWidget(restore_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(second);
  layout->addLayout(buttons);

  connect(backUpNow_, &QPushButton::clicked, this, &BackupWindow::backUp);
  connect(restore_, &QPushButton::clicked, this, &BackupWindow::restore);
  connect(chooseSecond, &QPushButton::clicked, this, &BackupWindow::chooseSecondFolder);
  connect(clearSecond_, &QPushButton::clicked, this, &BackupWindow::clearSecondFolder);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &BackupWindow::updateButtons);
  // Comes last because it uses the list, the label and the buttons made above.
  refresh();
}

void BackupWindow::refresh() {
  listed_ = listBackups(diary_.state.folder);
  list_->clear();
  for (const ListedGeneration& g : listed_) {
    const LocalTime& t = g.file.name.time;
    QStringList columns(Columns);
    columns[When] = toQString(t.date.slashed() + U" " + zeroPadded(t.hour, 2) + U":" + zeroPadded(t.minute, 2));
    columns[Kind] = kindText(g.file.name.kind);
    // A generation without a summary is still listed: its days say it cannot be read, its minutes
    // stay blank and the tooltip gives the fault.
    columns[Days] = g.summary ? QString::number(g.summary->days) : QStringLiteral("読めません");
    columns[Minutes] = g.summary ? QString::number(g.summary->minutes) : QString();
    columns[Where] = utf8Text(utf8Of(g.folder));
    auto* item = new QTreeWidgetItem(list_, columns);
    item->setTextAlignment(Days, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(Minutes, Qt::AlignRight | Qt::AlignVCenter);
    if (!g.summary) item->setToolTip(Days, utf8Text(g.fault));
  }
  // Selects the first row so that 復元 has a target at once; an empty list has no current item and
  // leaves the button disabled.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  const std::optional<std::filesystem::path> second = secondBackupFolder(diary_.state.folder);
  secondFolder_->setText(QStringLiteral("2番目の保存先: ") +
                         (second ? utf8Text(utf8Of(*second)) : QStringLiteral("なし")));
  clearSecond_->setEnabled(second.has_value());
  updateButtons();
}

// Without a current item the index is -1, which disables 復元; so does a generation whose summary
// could not be read.
void BackupWindow::updateButtons() {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  restore_->setEnabled(row >= 0 && listed_.at(static_cast<std::size_t>(row)).summary.has_value());
}

void BackupWindow::backUp() {
  backUpNow(diary_);
  refresh();
}

// The generation is passed from listed_ before refresh replaces that vector. The signal goes out
// after the refresh, so a receiver that asks for listed() gets the new list.
void BackupWindow::restore() {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  if (row < 0) return;
  const bool done = restoreFromGeneration(diary_, listed_.at(static_cast<std::size_t>(row)).file);
  refresh();
  if (done) emit restored();
}

void BackupWindow::chooseSecondFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("2番目の保存先"));
  // A cancelled dialog gives an empty string. It must stop here, because an empty path is what
  // clearSecondFolder passes to give up the second folder.
  if (chosen.isEmpty()) return;
  // Kept in a variable because the string_view below points into its buffer.
  const QByteArray utf8 = chosen.toUtf8();
  chooseSecondBackupFolder(diary_,
                           pathOfUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
  refresh();
}

void BackupWindow::clearSecondFolder() {
  chooseSecondBackupFolder(diary_, {});
  refresh();
}

// exec returns when the window closes, so the captured flag is alive whenever a button can raise
// the signal. One successful restore sets it for good, whatever is done in the window afterwards.
bool openBackupWindow(Diary& diary, QWidget* parent) {
  BackupWindow window(diary, parent);
  bool restored = false;
  QObject::connect(&window, &BackupWindow::restored, [&restored] { restored = true; });
  window.exec();
  return restored;
}

}  // namespace nuvelo::ui
