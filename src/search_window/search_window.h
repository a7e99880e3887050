#pragma once
// 検索: one box, and every recorded day whose note holds its text, newest
// first, with the count. The ledger is read when the window opens; each
// keystroke then searches in memory, a short moment after the typing pauses.
// Enter or a double-click shows the day's month on the page (the window stays
// open); Esc closes it.

#include <QAbstractTableModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

#include "diary/diary.h"
#include "search/note_search.h"

namespace nuvelo::ui {

// The days found, as the list shows them: 日付, 分, 遍, ひとこと.
class FoundDaysModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { DateColumn, MinutesColumn, RepetitionsColumn, NoteColumn, ColumnCount };
  using QAbstractTableModel::QAbstractTableModel;

  void setDays(std::vector<FoundDay> days);
  const std::vector<FoundDay>& days() const { return days_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<FoundDay> days_;
};

class SearchWindow : public QWidget {
  Q_OBJECT
 public:
  // How long the typing must pause before the search runs.
  static constexpr std::chrono::milliseconds kTypingPause{150};

  explicit SearchWindow(Diary& diary, QWidget* parent = nullptr);

  QLineEdit* box() const { return box_; }
  QTableView* results() const { return results_; }
  QLabel* count() const { return count_; }
  const std::vector<FoundDay>& found() const { return model_->days(); }
  // Whether a search waits for the typing to pause.
  bool searchPending() const { return pause_->isActive(); }

  // The box's text searched now, at the diary's rate (after 設定 too).
  void search();
  // A recording has rewritten `year`'s file: it alone is read again, then the search runs.
  void reloadYear(int year);
  // Shows the month of the result at `row` on the page.
  void showResult(int row);

 signals:
  // The diary now shows the chosen day's month; `day` is the day to put the focus on.
  void dayShown(int day);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void read();
  void showCurrent();

  Diary& diary_;
  std::optional<NoteSearch> notes_;  // every year's notes; none when they could not be read
  QLineEdit* box_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* status_ = nullptr;
  QTableView* results_ = nullptr;
  FoundDaysModel* model_ = nullptr;
  QTimer* pause_ = nullptr;
};

}  // namespace nuvelo::ui
