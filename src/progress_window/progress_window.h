#pragma once
// 記録の推移: the year chart, the monthly bars, the figures and the goal of
// the diary's folder, on one year at a time. Non-modal; it reads the ledger
// again whenever it is told the diary changed.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <map>

#include "diary/diary.h"
#include "progress/progress.h"

namespace nuvelo::ui {

class YearChart;
class MonthBars;

class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  // `monthShown` runs after a click on a day has moved the diary to its month,
  // so the main window can draw the new page.
  ProgressWindow(Diary& diary, std::function<void()> monthShown, QWidget* parent = nullptr);

  int year() const { return year_; }
  void setYear(int year);
  // Reads the folder again (records, goal) with the diary's rate and today.
  void refresh();
  const ProgressFigures& figures() const { return figures_; }

  YearChart* chart() const { return chart_; }
  // The figure shown under this accessible name, or null.
  QLabel* figureLabel(const QString& accessibleName) const;

  // The chart with the figures on one A4 landscape page; false when the file cannot be written.
  bool renderToPdf(const QString& path);
  bool renderToImage(const QString& path);
  // 印刷: the platform's print dialog, then the page.
  void print();

 private:
  void buildControls();
  void render();
  void fillGoalForm();
  void setGoal();
  void clearGoal();
  void showDay(Date d);
  // The report page at its logical size, A4 landscape at 96 dpi.
  void paintReport(QPainter& p, const QRect& target) const;
  QLabel* addFigure(QGridLayout* grid, int row, int column, const QString& objectName, const QString& caption);

  Diary& diary_;
  std::function<void()> monthShown_;
  int year_ = 0;
  ProgressFigures figures_;

  QLabel* lblYear_ = nullptr;
  QPushButton* prevYear_ = nullptr;
  QPushButton* nextYear_ = nullptr;
  YearChart* chart_ = nullptr;
  MonthBars* bars_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* goalBar_ = nullptr;
  QLineEdit* txtTarget_ = nullptr;
  QLineEdit* txtFrom_ = nullptr;
  QLineEdit* txtUntil_ = nullptr;
  std::map<QString, QLabel*> figuresByName_;  // accessible name -> value label, in caption order
  std::vector<std::pair<QString, QLabel*>> shownFigures_;
};

}  // namespace nuvelo::ui
