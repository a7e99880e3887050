#include "progress_window/progress_window.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <cstdio>

#include "calendar/calendar_math.h"
#include "diary/campaign_goal.h"
#include "diary/show_month.h"
#include "progress/folder_progress.h"
#include "progress_window/month_bars.h"
#include "progress_window/year_chart.h"
#include "text/text.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

// The report page: A4 landscape at 96 dpi.
constexpr int kPageWidth = 1123;
constexpr int kPageHeight = 794;

QString minutesText(std::int64_t n) { return toQString(groupedText(n)) + QStringLiteral("分"); }
QString repetitionsText(std::int64_t n) { return toQString(groupedText(n)) + QStringLiteral("遍"); }
QString daysText(std::int64_t n) { return toQString(groupedText(n)) + QStringLiteral("日"); }
QString dayText(Date d) { return toQString(d.slashed()); }

QString streakText(const Streak& s) {
  QString t = daysText(s.days);
  if (s.first && s.last) t += QStringLiteral("（%1～%2）").arg(dayText(*s.first), dayText(*s.last));
  return t;
}

QString averageText(const std::optional<double>& a) {
  if (!a) return QStringLiteral("—");
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", *a);
  return QString::fromLatin1(buf) + QStringLiteral("分");
}

}  // namespace

ProgressWindow::ProgressWindow(Diary& diary, std::function<void()> monthShown, QWidget* parent)
    : QWidget(parent, Qt::Window), diary_(diary), monthShown_(std::move(monthShown)) {
  setObjectName(QStringLiteral("frmProgress"));
  setWindowTitle(QStringLiteral("記録の推移"));
  setAccessibleName(QStringLiteral("記録の推移"));
  setWindowIcon(programIcon());
  year_ = shownYear(diary_).value_or(std::clamp(diary_.today().year(), kFirstDiaryYear, kLastDiaryYear));
  buildControls();
  fillGoalForm();
  refresh();
}

QLabel* ProgressWindow::addFigure(QGridLayout* grid, int row, int column, const QString& objectName,
                                  const QString& caption) {
  auto* c = new QLabel(caption, this);
  auto* v = new QLabel(this);
  v->setObjectName(objectName);
  v->setAccessibleName(caption);
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c->setBuddy(v);
  grid->addWidget(c, row, column);
  grid->addWidget(v, row, column + 1);
  figuresByName_[caption] = v;
  shownFigures_.emplace_back(caption, v);
  return v;
}

QLabel* ProgressWindow::figureLabel(const QString& accessibleName) const {
  const auto it = figuresByName_.find(accessibleName);
  return it == figuresByName_.end() ? nullptr : it->second;
}

void ProgressWindow::buildControls() {
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  prevYear_ = new QPushButton(QStringLiteral("◀"), this);
  name(prevYear_, QStringLiteral("cmdPrevYear"), QStringLiteral("前の年へ"));
  lblYear_ = new QLabel(this);
  lblYear_->setObjectName(QStringLiteral("lblYear"));
  lblYear_->setFont(diaryFont(12, true));
  nextYear_ = new QPushButton(QStringLiteral("▶"), this);
  name(nextYear_, QStringLiteral("cmdNextYear"), QStringLiteral("次の年へ"));
  for (QPushButton* b : {prevYear_, nextYear_}) b->setFixedWidth(32);
  connect(prevYear_, &QPushButton::clicked, this, [this] { setYear(year_ - 1); });
  connect(nextYear_, &QPushButton::clicked, this, [this] { setYear(year_ + 1); });
  top->addWidget(prevYear_);
  top->addWidget(lblYear_);
  top->addWidget(nextYear_);
  top->addStretch();
  auto* print = new QPushButton(QStringLiteral("印刷"), this);
  name(print, QStringLiteral("cmdPrint"), QStringLiteral("印刷"));
  auto* pdf = new QPushButton(QStringLiteral("PDF保存"), this);
  name(pdf, QStringLiteral("cmdSavePdf"), QStringLiteral("PDF保存"));
  auto* image = new QPushButton(QStringLiteral("画像として保存"), this);
  name(image, QStringLiteral("cmdSaveImage"), QStringLiteral("画像として保存"));
  connect(print, &QPushButton::clicked, this, &ProgressWindow::print);
  connect(pdf, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("PDF保存"), QString(), QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty()) renderToPdf(path);
  });
  connect(image, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("画像として保存"), QString(), QStringLiteral("PNG (*.png)"));
    if (!path.isEmpty()) renderToImage(path);
  });
  for (QPushButton* b : {print, pdf, image}) top->addWidget(b);
  layout->addLayout(top);

  chart_ = new YearChart(this);
  connect(chart_, &YearChart::dayClicked, this, &ProgressWindow::showDay);
  layout->addWidget(chart_);
  bars_ = new MonthBars(this);
  layout->addWidget(bars_);

  auto* lower = new QHBoxLayout;
  auto* figures = new QGroupBox(QStringLiteral("記録"), this);
  auto* grid = new QGridLayout(figures);
  addFigure(grid, 0, 0, QStringLiteral("lblTotalMinutes"), QStringLiteral("合計時間"));
  addFigure(grid, 1, 0, QStringLiteral("lblTotalRepetitions"), QStringLiteral("合計遍数"));
  addFigure(grid, 2, 0, QStringLiteral("lblDaysChanted"), QStringLiteral("唱題日数"));
  addFigure(grid, 3, 0, QStringLiteral("lblCurrentStreak"), QStringLiteral("今の連続日数"));
  addFigure(grid, 4, 0, QStringLiteral("lblLongestStreak"), QStringLiteral("最長の連続日数"));
  addFigure(grid, 0, 2, QStringLiteral("lblYearMinutes"), QStringLiteral("この年の時間"));
  addFigure(grid, 1, 2, QStringLiteral("lblYearRepetitions"), QStringLiteral("この年の遍数"));
  addFigure(grid, 2, 2, QStringLiteral("lblYearDays"), QStringLiteral("この年の唱題日数"));
  addFigure(grid, 3, 2, QStringLiteral("lblAverageThisYear"), QStringLiteral("今年の平均"));
  addFigure(grid, 4, 2, QStringLiteral("lblAverageLast30Days"), QStringLiteral("直近30日の平均"));
  lower->addWidget(figures, 3);

  auto* goal = new QGroupBox(QStringLiteral("目標"), this);
  auto* goalGrid = new QGridLayout(goal);
  addFigure(goalGrid, 0, 0, QStringLiteral("lblGoal"), QStringLiteral("目標"));
  addFigure(goalGrid, 1, 0, QStringLiteral("lblGoalReached"), QStringLiteral("達成遍数"));
  addFigure(goalGrid, 2, 0, QStringLiteral("lblGoalRemaining"), QStringLiteral("残り遍数"));
  addFigure(goalGrid, 3, 0, QStringLiteral("lblGoalPerDay"), QStringLiteral("1日あたりの必要遍数"));
  addFigure(goalGrid, 4, 0, QStringLiteral("lblGoalProjected"), QStringLiteral("達成見込み日"));
  goalBar_ = new QProgressBar(this);
  goalBar_->setObjectName(QStringLiteral("barGoal"));
  goalBar_->setAccessibleName(QStringLiteral("目標の達成度"));
  goalGrid->addWidget(goalBar_, 5, 0, 1, 2);

  auto* form = new QGridLayout;
  const struct {
    QLineEdit** box;
    const char* objectName;
    QString caption;
  } fields[] = {{&txtTarget_, "txtGoalTarget", QStringLiteral("目標遍数")},
                {&txtFrom_, "txtGoalFrom", QStringLiteral("開始日")},
                {&txtUntil_, "txtGoalUntil", QStringLiteral("終了日")}};
  int column = 0;
  for (const auto& f : fields) {
    auto* caption = new QLabel(f.caption, this);
    auto* box = new QLineEdit(this);
    name(box, QLatin1String(f.objectName), f.caption);
    caption->setBuddy(box);
    form->addWidget(caption, 0, column);
    form->addWidget(box, 1, column++);
    *f.box = box;
  }
  for (QLineEdit* box : {txtTarget_, txtFrom_, txtUntil_})
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16);
  txtFrom_->setPlaceholderText(QStringLiteral("YYYY/MM/DD"));
  txtUntil_->setPlaceholderText(QStringLiteral("YYYY/MM/DD"));
  auto* set = new QPushButton(QStringLiteral("設定"), this);
  name(set, QStringLiteral("cmdGoalSet"), QStringLiteral("設定"));
  auto* clear = new QPushButton(QStringLiteral("解除"), this);
  name(clear, QStringLiteral("cmdGoalClear"), QStringLiteral("解除"));
  connect(set, &QPushButton::clicked, this, &ProgressWindow::setGoal);
  connect(clear, &QPushButton::clicked, this, &ProgressWindow::clearGoal);
  form->addWidget(set, 1, column++);
  form->addWidget(clear, 1, column);
  goalGrid->addLayout(form, 6, 0, 1, 2);
  lower->addWidget(goal, 2);
  layout->addLayout(lower);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblStatus"));
  status_->setWordWrap(true);
  status_->hide();
  layout->addWidget(status_);
}

void ProgressWindow::setYear(int year) {
  year_ = std::clamp(year, kFirstDiaryYear, kLastDiaryYear);
  refresh();
}

void ProgressWindow::refresh() {
  try {
    figures_ = folderProgress(diary_.state.folder, diary_.state.rate, diary_.today(), year_);
    status_->hide();
  } catch (const std::exception& e) {
    // Shown in the window rather than in a box: the view is redrawn after every event of the diary.
    figures_ = ProgressFigures{};
    figures_.today = diary_.today();
    status_->setText(QStringLiteral("記録を読めません / cannot read the records: ") + QString::fromLocal8Bit(e.what()));
    status_->show();
  }
  render();
}

void ProgressWindow::render() {
  const ProgressFigures& f = figures_;
  lblYear_->setText(QStringLiteral("%1年").arg(year_));
  lblYear_->setAccessibleName(lblYear_->text());
  prevYear_->setEnabled(year_ > kFirstDiaryYear);
  nextYear_->setEnabled(year_ < kLastDiaryYear);
  chart_->setYear(year_, f.days);
  bars_->setMonths(year_, f.months);

  SpanFigures year;
  for (const YearFigures& y : f.years)
    if (y.year == year_) year = y.figures;
  figureLabel(QStringLiteral("合計時間"))->setText(minutesText(f.total.minutes));
  figureLabel(QStringLiteral("合計遍数"))->setText(repetitionsText(f.total.repetitions));
  figureLabel(QStringLiteral("唱題日数"))->setText(daysText(f.total.daysChanted));
  figureLabel(QStringLiteral("今の連続日数"))->setText(daysText(f.current.days));
  figureLabel(QStringLiteral("最長の連続日数"))->setText(streakText(f.longest));
  figureLabel(QStringLiteral("この年の時間"))->setText(minutesText(year.minutes));
  figureLabel(QStringLiteral("この年の遍数"))->setText(repetitionsText(year.repetitions));
  figureLabel(QStringLiteral("この年の唱題日数"))->setText(daysText(year.daysChanted));
  figureLabel(QStringLiteral("今年の平均"))->setText(averageText(f.averageThisYear));
  figureLabel(QStringLiteral("直近30日の平均"))->setText(averageText(f.averageLast30Days));

  QLabel* goal = figureLabel(QStringLiteral("目標"));
  QLabel* reached = figureLabel(QStringLiteral("達成遍数"));
  QLabel* remaining = figureLabel(QStringLiteral("残り遍数"));
  QLabel* perDay = figureLabel(QStringLiteral("1日あたりの必要遍数"));
  QLabel* projected = figureLabel(QStringLiteral("達成見込み日"));
  if (!f.goal) {
    goal->setText(toQString(kNoGoalText));
    for (QLabel* l : {reached, remaining, perDay, projected}) l->setText(QStringLiteral("—"));
    goalBar_->setRange(0, 1);
    goalBar_->setValue(0);
    goalBar_->setFormat(toQString(kNoGoalText));
    return;
  }
  const GoalFigures& g = *f.goal;
  goal->setText(
      repetitionsText(g.goal.target) +
      QStringLiteral("（%1～%2）").arg(dayText(g.goal.from), g.goal.until ? dayText(*g.goal.until) : QString()));
  reached->setText(repetitionsText(g.reached));
  remaining->setText(repetitionsText(g.remaining));
  const QString done = QStringLiteral("達成しました");
  if (g.remaining == 0)
    perDay->setText(done);
  else if (g.perDayNeeded)
    perDay->setText(repetitionsText(*g.perDayNeeded));
  else if (!g.goal.until)
    perDay->setText(QStringLiteral("終了日なし"));
  else
    perDay->setText(QStringLiteral("終了日を過ぎました"));
  if (g.remaining == 0)
    projected->setText(done);
  else if (g.projected)
    projected->setText(dayText(*g.projected));
  else if (f.last30Days.repetitions == 0)
    projected->setText(QStringLiteral("直近三十日の記録がないため見込めません"));
  else
    projected->setText(QStringLiteral("見込めません"));
  goalBar_->setRange(0, static_cast<int>(g.goal.target));
  goalBar_->setValue(static_cast<int>(std::min(g.reached, g.goal.target)));
  goalBar_->setFormat(QStringLiteral("%p%"));
}

void ProgressWindow::fillGoalForm() {
  const GoalTexts texts = keptGoalTexts(diary_);
  txtTarget_->setText(toQString(texts.target));
  txtFrom_->setText(toQString(texts.from));
  txtUntil_->setText(toQString(texts.until));
}

void ProgressWindow::setGoal() {
  if (!nuvelo::setGoal(diary_, fromQString(txtTarget_->text()), fromQString(txtFrom_->text()),
                       fromQString(txtUntil_->text())))
    return;
  fillGoalForm();
  refresh();
}

void ProgressWindow::clearGoal() {
  nuvelo::clearGoal(diary_);
  fillGoalForm();
  refresh();
}

void ProgressWindow::showDay(Date d) {
  showMonth(diary_, d.year(), d.month());
  if (monthShown_) monthShown_();
  refresh();
}

void ProgressWindow::paintReport(QPainter& p, const QRect& target) const {
  p.save();
  const double scale = std::min(target.width() / double(kPageWidth), target.height() / double(kPageHeight));
  p.translate(target.topLeft());
  p.scale(scale, scale);
  QFont font(diaryFontFamily());
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0, 0, 0));
  p.drawText(QRect(40, 24, 800, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("記録の推移　%1年").arg(year_));
  font.setPixelSize(12);
  font.setBold(false);
  p.setFont(font);
  p.drawText(QRect(kPageWidth - 440, 24, 400, 32), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Nuvelo　%1 現在").arg(dayText(figures_.today)));

  constexpr double kChartScale = 1.3;
  p.save();
  p.translate(40, 72);
  p.scale(kChartScale, kChartScale);
  chart_->paintChart(p);
  p.restore();
  p.save();
  p.translate(40, 72 + YearChart::naturalSize().height() * kChartScale + 12);
  p.scale(kChartScale, kChartScale);
  bars_->paintChart(p);
  p.restore();

  // The figures in two columns, as the window shows them.
  font.setPixelSize(15);
  p.setFont(font);
  const int top =
      72 + static_cast<int>((YearChart::naturalSize().height() + MonthBars::naturalSize().height()) * kChartScale) + 36;
  const std::size_t half = (shownFigures_.size() + 1) / 2;
  for (std::size_t i = 0; i < shownFigures_.size(); ++i) {
    const int x = i < half ? 40 : kPageWidth / 2 + 20;
    const int y = top + static_cast<int>(i < half ? i : i - half) * 22;
    const auto& [caption, label] = shownFigures_[i];
    p.drawText(QRect(x, y, 200, 22), Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.drawText(QRect(x + 200, y, kPageWidth / 2 - 260, 22), Qt::AlignLeft | Qt::AlignVCenter, label->text());
  }
  p.restore();
}

bool ProgressWindow::renderToPdf(const QString& path) {
  QPdfWriter writer(path);
  if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                        QPageLayout::Millimeter)))
    return false;
  writer.setTitle(QStringLiteral("記録の推移 %1年").arg(year_));
  writer.setCreator(QStringLiteral("Nuvelo"));
  QPainter p;
  if (!p.begin(&writer)) return false;
  // The painter's origin is the top left of the area within the margins.
  paintReport(p, QRect(0, 0, writer.width(), writer.height()));
  return p.end();
}

bool ProgressWindow::renderToImage(const QString& path) {
  QImage image(kPageWidth * 2, kPageHeight * 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    paintReport(p, image.rect());
  }
  return image.save(path, "PNG");
}

void ProgressWindow::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
  printer.setDocName(QStringLiteral("記録の推移 %1年").arg(year_));
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("dlgPrint"));
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter p;
  if (!p.begin(&printer)) return;
  paintReport(p, QRect(0, 0, printer.width(), printer.height()));
}

}  // namespace nuvelo::ui
