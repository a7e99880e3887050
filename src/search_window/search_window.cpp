#include "search_window/search_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "diary/show_month.h"
#include "text/text.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

void FoundDaysModel::setDays(std::vector<FoundDay> days) {
  beginResetModel();
  days_ = std::move(days);
  endResetModel();
}

int FoundDaysModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int FoundDaysModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FoundDaysModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const FoundDay& d = days_[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    const bool number = index.column() == MinutesColumn || index.column() == RepetitionsColumn;
    return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (index.column()) {
    case DateColumn:
      return toQString(dateWithWeekday(d));
    case MinutesColumn:
      return role == Qt::DisplayRole ? QString::number(d.minutes) : QStringLiteral("%1分").arg(d.minutes);
    case RepetitionsColumn:
      return role == Qt::DisplayRole ? QString::number(d.repetitions) : QStringLiteral("%1遍").arg(d.repetitions);
    case NoteColumn:
      return toQString(d.note);
    default:
      return {};
  }
}

QVariant FoundDaysModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case DateColumn:
      return QStringLiteral("日付");
    case MinutesColumn:
      return QStringLiteral("分");
    case RepetitionsColumn:
      return QStringLiteral("遍");
    case NoteColumn:
      return QStringLiteral("ひとこと");
    default:
      return {};
  }
}

SearchWindow::SearchWindow(Diary& diary, QWidget* parent) : QWidget(parent, Qt::Window), diary_(diary) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(QStringLiteral("検索"));
  setAccessibleName(QStringLiteral("検索"));
  setWindowIcon(programIcon());

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("ひとこと(&N):"), this);
  caption->setObjectName(QStringLiteral("lblSearchText"));
  box_ = new QLineEdit(this);
  name(box_, QStringLiteral("txtSearch"), QStringLiteral("ひとことの中の文字"));
  box_->setPlaceholderText(QStringLiteral("ひとことの中の文字"));
  box_->setClearButtonEnabled(true);
  caption->setBuddy(box_);
  caption->setAccessibleName(caption->text().remove(QStringLiteral("(&N)")));
  count_ = new QLabel(this);
  name(count_, QStringLiteral("lblCount"), QStringLiteral("見つかった日数"));
  top->addWidget(caption);
  top->addWidget(box_, 1);
  top->addWidget(count_);
  layout->addLayout(top);

  model_ = new FoundDaysModel(this);
  results_ = new QTableView(this);
  name(results_, QStringLiteral("tblResults"), QStringLiteral("見つかった日"));
  results_->setModel(model_);
  results_->setSelectionBehavior(QAbstractItemView::SelectRows);
  results_->setSelectionMode(QAbstractItemView::SingleSelection);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setTabKeyNavigation(false);
  results_->setWordWrap(false);
  results_->setFont(diaryFont(9.75));
  // Widths and heights fixed from the widest texts a column can hold: measured
  // over tens of thousands of rows at each keystroke, they would cost more than the search.
  QHeaderView* rows = results_->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(results_->fontMetrics().height() + 6);
  QHeaderView* columns = results_->horizontalHeader();
  columns->setAccessibleName(QStringLiteral("列の見出し"));
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setStretchLastSection(true);
  const QFontMetrics m = results_->fontMetrics();
  const int pad = 16;
  columns->resizeSection(FoundDaysModel::DateColumn, m.horizontalAdvance(QStringLiteral("2099/12/31(土)")) + pad);
  columns->resizeSection(FoundDaysModel::MinutesColumn, m.horizontalAdvance(QStringLiteral("999")) + pad);
  columns->resizeSection(FoundDaysModel::RepetitionsColumn, m.horizontalAdvance(QStringLiteral("9999999")) + pad);
  layout->addWidget(results_, 1);

  status_ = new QLabel(this);
  name(status_, QStringLiteral("lblStatus"), QStringLiteral("読み込みの状態"));
  status_->setWordWrap(true);
  status_->hide();
  layout->addWidget(status_);

  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  pause_->setInterval(kTypingPause);
  connect(pause_, &QTimer::timeout, this, &SearchWindow::search);
  connect(box_, &QLineEdit::textChanged, pause_, qOverload<>(&QTimer::start));
  connect(box_, &QLineEdit::returnPressed, this, &SearchWindow::showCurrent);
  connect(results_, &QTableView::activated, this, [this](const QModelIndex& i) { showResult(i.row()); });

  resize(640, 420);
  read();
  search();
}

void SearchWindow::read() {
  try {
    notes_ = NoteSearch::load(diary_.state.folder);
    // A year whose file cannot be read is searched as empty; the others stand.
    QStringList unreadable;
    for (const auto& [year, why] : notes_->history().unreadableYears())
      unreadable << QStringLiteral("%1年の記録を読めません（探していません） / cannot read the records of %1: %2")
                        .arg(year)
                        .arg(QString::fromLocal8Bit(why.c_str()));
    status_->setText(unreadable.join(QLatin1Char('\n')));
    status_->setVisible(!unreadable.isEmpty());
  } catch (const std::exception& e) {
    // Shown in the window, as 記録の推移 does: a box at each keystroke would be in the way.
    notes_.reset();
    status_->setText(QStringLiteral("記録を読めません / cannot read the records: ") + QString::fromLocal8Bit(e.what()));
    status_->show();
  }
}

void SearchWindow::search() {
  pause_->stop();
  const std::u32string text = fromQString(box_->text());
  model_->setDays(notes_ ? notes_->find(text, diary_.state.rate) : std::vector<FoundDay>());
  const bool asked = !trim(text).empty();
  count_->setText(asked ? QStringLiteral("%1件").arg(model_->rowCount()) : QString());
  count_->setAccessibleName(asked ? QStringLiteral("見つかった日数 %1件").arg(model_->rowCount())
                                  : QStringLiteral("見つかった日数"));
  if (model_->rowCount() > 0) results_->setCurrentIndex(model_->index(0, 0));
}

void SearchWindow::reloadYear(int year) {
  try {
    if (notes_) notes_->reloadYear(diary_.state.folder, year);
  } catch (const std::exception&) {
    read();  // every year again, and why it cannot when it cannot
  }
  search();
}

// Enter in the box: the search the typing has not waited for yet, then the day chosen in the list.
void SearchWindow::showCurrent() {
  if (pause_->isActive()) search();
  const QModelIndex current = results_->currentIndex();
  if (current.isValid()) showResult(current.row());
}

void SearchWindow::showResult(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const Date d = found()[static_cast<std::size_t>(row)].date;
  showMonth(diary_, d.year(), d.month());
  emit dayShown(d.day());
}

void SearchWindow::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_Escape) {
      event->accept();
      close();
      return;
    }
    // From the box into the list, as in other finders.
    if (event->key() == Qt::Key_Down && box_->hasFocus() && model_->rowCount() > 0) {
      results_->setFocus(Qt::TabFocusReason);
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

}  // namespace nuvelo::ui
