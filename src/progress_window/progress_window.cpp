#include "progress_window/progress_window.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <utility>

#include "calendar/calendar_math.h"
#include "diary/campaign_goal.h"
#include "diary/show_month.h"
#include "progress/goal_settings.h"
#include "progress_window/month_bars.h"
#include "progress_window/year_chart.h"
#include "report/failure.h"
#include "text/text.h"
#include "widgets/accessibility.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

// Fits the available part of a 1366×768 screen at a scale of 1.5 with a frame and a panel.
constexpr QSize kSmallestSize(640, 400);
// Room for the window frame and the panel when the window first opens.
constexpr QMargins kScreenRoom(0, 0, 40, 80);

constexpr char32_t kReportWriteFailure[] = U"記録の推移の保存ｴﾗｰ";
constexpr char32_t kPrintFailure[] = U"印刷ｴﾗｰ";

QString minutesText(std::int64_t n) { return toQString(groupedText(n)) + QStringLiteral("分"); }
QString repetitionsText(std::int64_t n) { return toQString(groupedText(n)) + QStringLiteral("遍"); }
QString daysText(std::int64_t n) { return toQString(groupedText(n)) + QStringLiteral("日"); }
QString dayText(Date d) { return toQString(d.slashed()); }

QString streakText(const Streak& s) {
  QString t = daysText(s.days);
  if (s.first && s.last) t += QStringLiteral("（%1～%2）").arg(dayText(*s.first), dayText(*s.last));
  return t;
}

QString unreachableText(const GoalFigures& g) {
  return toQString(g.needsMoreThanADay() ? kGoalBeyondADay : kGoalBehindThePace);
}

QString averageText(const std::optional<double>& a) {
  if (!a) return QStringLiteral("—");
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", *a);
  return QString::fromLatin1(buf) + QStringLiteral("分");
}

// Each figure's value label and its caption, which begins the label's accessible name; by Figure.
struct FigureName {
  const char* objectName;
  const char* caption;
};
constexpr FigureName kFigureNames[kFigureCount] = {
    {"lblTotalMinutes", "合計時間"},
    {"lblTotalRepetitions", "合計遍数"},
    {"lblDaysChanted", "唱題日数"},
    {"lblCurrentStreak", "今の連続日数"},
    {"lblLongestStreak", "最長の連続日数"},
    {"lblAverageThisYear", "今年の平均"},
    {"lblAverageLast30Days", "直近30日の平均"},
    {"lblYearMinutes", "この年の時間"},
    {"lblYearRepetitions", "この年の遍数"},
    {"lblYearDays", "この年の唱題日数"},
    {"lblYearAverage", "この年の平均"},
    {"lblYearAveragePerDay", "この年の1日あたり"},
    {"lblGoal", "目標"},
    {"lblGoalReached", "達成遍数"},
    {"lblGoalRemaining", "残り遍数"},
    {"lblGoalPerDay", "1日あたりの必要遍数"},
    {"lblGoalProjected", "達成見込み日"},
};
const FigureName& nameOf(Figure f) { return kFigureNames[static_cast<std::size_t>(f)]; }

// The figures' two columns in the window: every year's and today's, then the shown year's.
constexpr Figure kLastOfFirstColumn = Figure::AverageLast30Days;

// The file dialog of the program: Qt's own, asking before it replaces a file,
// with the suffix added to a name typed without one.
QString askSaveFile(QWidget* parent, const SaveFileQuestion& q) {
  QFileDialog dialog(parent, q.caption, QFileInfo(q.suggested).path(), q.filter);
  dialog.setObjectName(QStringLiteral("dlgSaveReport"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(q.suffix);
  dialog.selectFile(q.suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// The folder a report is suggested in: the user's documents, else home.
QString reportFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

Date dateOf(const QDate& d) { return Date::fromYmd(d.year(), d.month(), d.day()).value_or(Date()); }
QDate qDateOf(Date d) { return {d.year(), d.month(), d.day()}; }

// The grid of a box of figures, in a plain area: Qt's box would hand a
// reader the captions, which the figures' names already carry.
QGridLayout* boxGrid(QGroupBox* box) {
  auto* around = new QVBoxLayout(box);
  auto* area = new ClientArea(box);
  around->addWidget(area);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  return grid;
}

}  // namespace

QString keptDateText(const QString& typed) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{4})([/-])([0-9]{1,2})\\2([0-9]{1,2})$"));
  QString t = typed.trimmed();
  const QRegularExpressionMatch m = form.match(t);
  if (!m.hasMatch()) return t;
  return QStringLiteral("%1/%2/%3")
      .arg(m.captured(1), m.captured(3).rightJustified(2, QLatin1Char('0')),
           m.captured(4).rightJustified(2, QLatin1Char('0')));
}

ProgressWindow::ProgressWindow(Diary& diary, QWidget* parent) : QWidget(parent, Qt::Window), diary_(diary) {
  setObjectName(QStringLiteral("frmProgress"));
  setWindowTitle(QStringLiteral("記録の推移"));
  setAccessibleName(QStringLiteral("記録の推移"));
  setWindowIcon(programIcon());
  chooseSaveFile_ = askSaveFile;
  year_ = shownYear(diary_).value_or(std::clamp(diary_.today().year(), kFirstDiaryYear, kLastDiaryYear));
  buildControls();
  showTheme();
  fillGoalForm();
  refresh();
}

// The charts draw their own colours; every other control follows the palette.
void ProgressWindow::showTheme() {
  chart_->setTheme(diary_.state.options.theme);
  bars_->setTheme(diary_.state.options.theme);
}

void ProgressWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && chart_) showTheme();
}

void ProgressWindow::addFigure(QGridLayout* grid, int row, int column, Figure figure) {
  const QString caption = QString::fromUtf8(nameOf(figure).caption);
  auto* c = new SilentLabel(caption, this);
  auto* v = new QLabel(this);
  v->setObjectName(QLatin1String(nameOf(figure).objectName));
  v->setAccessibleName(caption);
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The bridge gives a label no text of its own, only its name: the value's
  // name holds the caption too (nameFigures), and the caption is not read twice.
  grid->addWidget(c, row, column);
  grid->addWidget(v, row, column + 1);
  figureLabels_.at(static_cast<std::size_t>(figure)) = v;
}

void ProgressWindow::buildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("progressScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll_);
  auto* page = new QWidget(scroll_);
  page->setObjectName(QStringLiteral("progressPage"));
  auto* layout = new QVBoxLayout(page);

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
  connect(pdf, &QPushButton::clicked, this, [this] { saveReport(ReportFile::Pdf); });
  connect(image, &QPushButton::clicked, this, [this] { saveReport(ReportFile::Image); });
  for (QPushButton* b : {print, pdf, image}) top->addWidget(b);
  layout->addLayout(top);

  chart_ = new YearChart(this);
  connect(chart_, &YearChart::dayClicked, this, &ProgressWindow::showDay);
  layout->addWidget(chart_);
  bars_ = new MonthBars(this);
  layout->addWidget(bars_);

  auto* lower = new QHBoxLayout;
  auto* figures = new QGroupBox(QStringLiteral("記録"), this);
  QGridLayout* grid = boxGrid(figures);
  const int firstColumn = static_cast<int>(kLastOfFirstColumn) + 1;
  for (int i = 0; i < static_cast<int>(Figure::Goal); ++i)
    addFigure(grid, i < firstColumn ? i : i - firstColumn, i < firstColumn ? 0 : 2, static_cast<Figure>(i));
  lower->addWidget(figures, 3);

  auto* goal = new QGroupBox(QStringLiteral("目標"), this);
  QGridLayout* goalGrid = boxGrid(goal);
  for (int i = static_cast<int>(Figure::Goal); i < static_cast<int>(kFigureCount); ++i)
    addFigure(goalGrid, i - static_cast<int>(Figure::Goal), 0, static_cast<Figure>(i));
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
    connect(box, &QLineEdit::returnPressed, this, &ProgressWindow::setGoal);
    if (box == txtTarget_) continue;
    // A calendar beside each day's box; the box still takes a typed day, and an empty 終了日 means none.
    auto* pick = new QToolButton(this);
    pick->setText(QStringLiteral("▼"));
    name(pick, QStringLiteral("cmd") + QString::fromLatin1(f.objectName).mid(3) + QStringLiteral("Calendar"),
         f.caption + QStringLiteral("をカレンダーで選ぶ"));
    connect(pick, &QToolButton::clicked, this, [this, box, pick] { openCalendar(box, pick); });
    form->addWidget(pick, 1, column++);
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
  layout->addStretch();
  scroll_->setWidget(page);
  // Small enough for 1024×600 at a scale of 1 and 1366×768 at 1.5; the page scrolls within.
  setMinimumSize(kSmallestSize);
}

// At the first showing, the figures hold their texts and the page's width
// comes from them.
void ProgressWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!std::exchange(sized_, true)) sizeToPage();
}

void ProgressWindow::sizeToPage() {
  // The boxes learn their figures' new widths from posted layout requests.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QSize opening = scroll_->widget()->sizeHint().grownBy(QMargins(0, 0, 2, 2));
  if (const QScreen* s = screen())
    opening = opening.boundedTo(s->availableGeometry().size().shrunkBy(kScreenRoom)).expandedTo(kSmallestSize);
  resize(opening);
}

void ProgressWindow::setYear(int year) {
  year_ = std::clamp(year, kFirstDiaryYear, kLastDiaryYear);
  refresh();
}

void ProgressWindow::refresh() {
  try {
    if (!history_) history_ = loadLedgerHistory(diary_.state.folder);
    figures_ =
        computeProgress(*history_, diary_.state.rate, diary_.today(), readKeptGoal(diary_.state.folder).goal, year_);
    yearAverages_ = yearAverages(*history_, figures_.today, year_);
    // A year whose file cannot be read counts as empty; the others stand.
    QStringList unreadable;
    for (const auto& [year, why] : history_->unreadableYears())
      unreadable << QStringLiteral("%1年の記録を読めません（数えていません） / cannot read the records of %1: %2")
                        .arg(year)
                        .arg(QString::fromLocal8Bit(why.c_str()));
    status_->setText(unreadable.join(QLatin1Char('\n')));
    status_->setVisible(!unreadable.isEmpty());
  } catch (const std::exception& e) {
    // Shown in the window rather than in a box: the view follows every recording of the diary.
    history_.reset();
    figures_ = ProgressFigures{};
    figures_.today = diary_.today();
    yearAverages_ = {};
    status_->setText(QStringLiteral("記録を読めません / cannot read the records: ") + QString::fromLocal8Bit(e.what()));
    status_->show();
  }
  render();
}

void ProgressWindow::reloadYear(int year) {
  try {
    if (history_) reloadLedgerYear(*history_, diary_.state.folder, year);
  } catch (const std::exception&) {
    history_.reset();  // refresh reads every year again and shows why it cannot
  }
  refresh();
}

void ProgressWindow::render() {
  const ProgressFigures& f = figures_;
  lblYear_->setText(QStringLiteral("%1年").arg(year_));
  lblYear_->setAccessibleName(lblYear_->text());
  prevYear_->setEnabled(year_ > kFirstDiaryYear);
  nextYear_->setEnabled(year_ < kLastDiaryYear);
  chart_->setYear(year_, f.days, f.today);
  bars_->setMonths(year_, f.months);

  SpanFigures year;
  for (const YearFigures& y : f.years)
    if (y.year == year_) year = y.figures;
  figureLabel(Figure::TotalMinutes)->setText(minutesText(f.total.minutes));
  figureLabel(Figure::TotalRepetitions)->setText(repetitionsText(f.total.repetitions));
  figureLabel(Figure::DaysChanted)->setText(daysText(f.total.daysChanted));
  figureLabel(Figure::CurrentStreak)->setText(daysText(f.current.days));
  figureLabel(Figure::LongestStreak)->setText(streakText(f.longest));
  figureLabel(Figure::YearMinutes)->setText(minutesText(year.minutes));
  figureLabel(Figure::YearRepetitions)->setText(repetitionsText(year.repetitions));
  figureLabel(Figure::YearDays)->setText(daysText(year.daysChanted));
  figureLabel(Figure::AverageThisYear)->setText(averageText(f.averageThisYear));
  figureLabel(Figure::AverageLast30Days)->setText(averageText(f.averageLast30Days));
  figureLabel(Figure::YearAverage)->setText(averageText(yearAverages_.perChantedDay));
  figureLabel(Figure::YearAveragePerDay)->setText(averageText(yearAverages_.perCalendarDay));
  renderGoal();
  nameFigures();
}

void ProgressWindow::nameFigures() {
  for (std::size_t i = 0; i < kFigureCount; ++i)
    figureLabels_[i]->setAccessibleName(QString::fromUtf8(kFigureNames[i].caption) + QLatin1Char(' ') +
                                        figureLabels_[i]->text());
}

void ProgressWindow::renderGoal() {
  const ProgressFigures& f = figures_;
  QLabel* goal = figureLabel(Figure::Goal);
  QLabel* reached = figureLabel(Figure::GoalReached);
  QLabel* remaining = figureLabel(Figure::GoalRemaining);
  QLabel* perDay = figureLabel(Figure::GoalPerDay);
  QLabel* projected = figureLabel(Figure::GoalProjected);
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
  const QString ended = QStringLiteral("終了日を過ぎました");
  if (g.remaining == 0)
    perDay->setText(done);
  else if (g.perDayNeeded)
    perDay->setText(
        repetitionsText(*g.perDayNeeded) +
        (g.minutesPerDayNeeded ? QStringLiteral("（1日%1）").arg(minutesText(*g.minutesPerDayNeeded)) : QString()));
  else if (!g.goal.until)
    perDay->setText(QStringLiteral("終了日なし"));
  else
    perDay->setText(ended);
  if (g.remaining == 0)
    projected->setText(done);
  else if (g.projected)
    projected->setText(dayText(*g.projected) +
                       (g.unreachable ? QStringLiteral("（%1）").arg(unreachableText(g)) : QString()));
  else if (g.unreachable && g.needsMoreThanADay())
    projected->setText(unreachableText(g));
  else if (g.goal.until && !g.perDayNeeded)
    projected->setText(ended);
  else if (f.last30Days.repetitions == 0)
    projected->setText(QStringLiteral("直近三十日の記録がないため見込めません"));
  else
    projected->setText(QStringLiteral("見込めません"));
  goalBar_->setRange(0, static_cast<int>(g.goal.target));
  goalBar_->setValue(static_cast<int>(std::clamp<std::int64_t>(g.reached, 0, g.goal.target)));
  goalBar_->setFormat(QStringLiteral("%p%"));
}

void ProgressWindow::fillGoalForm() {
  const GoalTexts texts = keptGoalTexts(diary_);
  txtTarget_->setText(toQString(texts.target));
  txtFrom_->setText(toQString(texts.from));
  txtUntil_->setText(toQString(texts.until));
}

void ProgressWindow::setGoal() {
  // The date boxes take 2026/1/1 and 2026-01-01 too; the file keeps YYYY/MM/DD.
  if (!nuvelo::setGoal(diary_, fromQString(txtTarget_->text()), fromQString(keptDateText(txtFrom_->text())),
                       fromQString(keptDateText(txtUntil_->text()))))
    return;
  fillGoalForm();
  refresh();
}

void ProgressWindow::clearGoal() {
  nuvelo::clearGoal(diary_);
  fillGoalForm();
  refresh();
}

// The month's page build writes nothing the figures count, so they stay.
void ProgressWindow::showDay(Date d) {
  showMonth(diary_, d.year(), d.month());
  emit monthShown();
}

void ProgressWindow::openCalendar(QLineEdit* box, QWidget* button) {
  auto* popup = new QWidget(this, Qt::Popup);
  popup->setObjectName(QStringLiteral("popGoalCalendar"));
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setObjectName(QStringLiteral("calGoal"));
  calendar->setAccessibleName(box->accessibleName());
  calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  calendar->setFirstDayOfWeek(Qt::Sunday);
  calendar->setMinimumDate(QDate(kFirstDiaryYear, 1, 1));
  calendar->setMaximumDate(QDate(kLastDiaryYear, 12, 31));
  const Date shown = Date::parseSlashed(fromQString(keptDateText(box->text()))).value_or(diary_.today());
  calendar->setSelectedDate(qDateOf(shown));
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(calendar);
  const auto take = [box, popup](QDate d) {
    box->setText(toQString(dateOf(d).slashed()));
    popup->close();
    box->setFocus(Qt::PopupFocusReason);
  };
  connect(calendar, &QCalendarWidget::clicked, popup, take);
  connect(calendar, &QCalendarWidget::activated, popup, take);
  popup->move(button->mapToGlobal(QPoint(0, button->height())));
  popup->show();
  calendar->setFocus(Qt::PopupFocusReason);
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ProgressWindow::saveReport(ReportFile kind) {
  const bool pdf = kind == ReportFile::Pdf;
  const QString suffix = pdf ? QStringLiteral("pdf") : QStringLiteral("png");
  const SaveFileQuestion question{
      pdf ? QStringLiteral("PDF保存") : QStringLiteral("画像として保存"),
      QDir(reportFolder()).filePath(QStringLiteral("記録の推移_%1.%2").arg(year_).arg(suffix)),
      pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("PNG (*.png)"), suffix};
  QString path = chooseSaveFile_(this, question);
  if (path.isEmpty()) return;
  const auto quoted = [&path] { return U"「" + fromQString(QDir::toNativeSeparators(path)) + U"」"; };
  if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
    path += QLatin1Char('.') + suffix;
    // The dialog asked about the name as typed, not about this one.
    if (QFileInfo::exists(path) &&
        diary_.messages.ask(quoted() + U"は既にあります。置き換えますか？", {U"置き換える", U"キャンセル"}) != 0)
      return;
  }
  FileError why;
  if (pdf ? report().saveAsPdf(path, &why) : report().saveAsImage(path, &why)) return;
  const std::string reason = why ? why.code.message() : std::string("the page could not be painted");
  diary_.messages.logFailure(kReportWriteFailure, why ? why.text() : reason);
  diary_.messages.show(MessageKind::Warning,
                       quoted() + U"に保存できませんでした。\n" + fromQString(QString::fromLocal8Bit(reason)));
}

void ProgressWindow::print() {
  guarded(diary_.messages, kPrintFailure, [&] {
    if (const auto why = report().print(this)) throw Failure(why->toStdString());
  });
}

ProgressReport ProgressWindow::report() const {
  std::vector<ReportFigure> figures;
  for (std::size_t i = 0; i < kFigureCount; ++i)
    figures.push_back({QString::fromUtf8(kFigureNames[i].caption), figureLabels_[i]->text()});
  return ProgressReport(year_, figures_.today, *chart_, *bars_, std::move(figures));
}

}  // namespace nuvelo::ui
