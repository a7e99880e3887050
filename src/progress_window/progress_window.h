#pragma once
// 記録の推移: the year chart, the monthly bars, the figures and the goal of
// the diary's folder, on one year at a time. Non-modal; it holds the records
// of every year, read when it opens, and re-reads a year when told it changed.
// Esc closes it; Enter in the goal form presses 設定.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "diary/diary.h"
#include "progress/ledger_history.h"
#include "progress/progress.h"
#include "progress/year_averages.h"
#include "progress_window/progress_report.h"

namespace nuvelo::ui {

class YearChart;
class MonthBars;

// The figures the window shows, in the order of their captions (and of the
// printed page): those of every year and of today first, then the shown year's.
enum class Figure {
  TotalMinutes,       // 合計時間
  TotalRepetitions,   // 合計遍数
  DaysChanted,        // 唱題日数
  CurrentStreak,      // 今の連続日数
  LongestStreak,      // 最長の連続日数
  AverageThisYear,    // 今年の平均 (today's year)
  AverageLast30Days,  // 直近30日の平均
  YearMinutes,        // この年の時間
  YearRepetitions,    // この年の遍数
  YearDays,           // この年の唱題日数
  YearAverage,        // この年の平均: per chanted day
  YearAveragePerDay,  // この年の1日あたり: per calendar day
  Goal,               // 目標
  GoalReached,        // 達成遍数
  GoalRemaining,      // 残り遍数
  GoalPerDay,         // 1日あたりの必要遍数
  GoalProjected,      // 達成見込み日
};
inline constexpr std::size_t kFigureCount = static_cast<std::size_t>(Figure::GoalProjected) + 1;

// A goal day as typed, in the form it is kept in: "2026/1/1", "2026-01-01" and
// "2026/01/01" all give "2026/01/01" (blanks around dropped). Anything else is
// given back trimmed, for the goal's checks to refuse.
QString keptDateText(const QString& typed);

// What a save button asks the file dialog: its title, the suggested file (a
// full path), the name filter and the suffix the file needs.
struct SaveFileQuestion {
  QString caption;
  QString suggested;
  QString filter;
  QString suffix;
};
// The chosen path, or empty when the dialog was cancelled.
using SaveFileChooser = std::function<QString(QWidget* parent, const SaveFileQuestion& question)>;

class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressWindow(Diary& diary, QWidget* parent = nullptr);

  int year() const { return year_; }
  void setYear(int year);
  // The figures again from the records held, the kept goal, the diary's rate
  // and today. Reads every year file when it holds none (at opening, and after
  // a read failed).
  void refresh();
  // A recording has rewritten `year`'s file: that file alone is read again, then refresh.
  void reloadYear(int year);
  const ProgressFigures& figures() const { return figures_; }

  YearChart* chart() const { return chart_; }
  // Everything the window shows scrolls in it when the window is smaller than its page.
  QScrollArea* scrollArea() const { return scroll_; }
  // The value label of a figure; its accessible name is the figure's caption and its value.
  QLabel* figureLabel(Figure figure) const { return figureLabels_.at(static_cast<std::size_t>(figure)); }

  // The page as shown now: the chart with the figures on one A4 landscape page.
  ProgressReport report() const;
  // False when the file cannot be written.
  bool renderToPdf(const QString& path) const { return report().saveAsPdf(path); }
  bool renderToImage(const QString& path) const { return report().saveAsImage(path); }
  // 印刷: the platform's print dialog, then the page; a box says why not
  // when printing cannot be loaded.
  void print();

  enum class ReportFile { Pdf, Image };
  // PDF保存 / 画像として保存: asks for the file (記録の推移_<year>.pdf or .png in
  // the documents folder suggested), adds the suffix when it is missing, writes
  // the page; a file that cannot be written is a warning naming it and why.
  void saveReport(ReportFile kind);
  // The file dialog; a test puts its own answer in its place.
  void setSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

 signals:
  // A click on a day (or Enter on the chart's cursor) has moved the diary to its month.
  void monthShown();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A new theme reaches the window as a change of its palette.
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void sizeToPage();
  void showTheme();
  void render();
  void renderGoal();
  void nameFigures();
  void fillGoalForm();
  void setGoal();
  void clearGoal();
  void showDay(Date d);
  void addFigure(QGridLayout* grid, int row, int column, Figure figure);
  void openCalendar(QLineEdit* box, QWidget* button);

  Diary& diary_;
  int year_ = 0;
  std::optional<LedgerHistory> history_;  // every year's records; none until read
  ProgressFigures figures_;
  YearAverages yearAverages_;
  SaveFileChooser chooseSaveFile_;

  QScrollArea* scroll_ = nullptr;
  bool sized_ = false;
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
  std::array<QLabel*, kFigureCount> figureLabels_{};
};

}  // namespace nuvelo::ui
