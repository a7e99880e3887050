#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/login_start.h"
#include "app/page_colours.h"
#include "app/page_fit.h"
#include "app/timer_window.h"
#include "app/tray.h"
#include "backup_window/backup_window.h"
#include "calendar/calendar_math.h"
#include "diary/holiday_mode.h"
#include "diary/month_page.h"
#include "progress_window/progress_window.h"
#include "search_window/search_window.h"
#include "widgets/accessibility.h"
#include "widgets/theme.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

// Client area of the window, in twips.
constexpr int kClientWidth = 9390;
constexpr int kClientHeight = 5040;
// Where the client area is first placed on the screen, in twips.
constexpr int kClientLeft = 45;
constexpr int kClientTop = 675;

constexpr int kDayTop = 840;
constexpr int kDayStep = 255;
constexpr int kDayWidth = 4455;
constexpr int kDayHeight = 255;
constexpr int kLeftColumn = 120;
constexpr int kRightColumn = 4800;

// What a page build never reached stays empty: after a failed start-up the
// window's design-time sample figures would read as records the user never made.
QString textOf(const std::optional<std::u32string>& text) { return text ? toQString(*text) : QString(); }

QString arrayName(const char* base, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index); }

// A label with a single border and a solid background, text in the diary font.
QLabel* boxLabel(QWidget* parent, const QString& objectName, const QRect& geometry, const QColor& background,
                 const QFont& font, const QString& tip) {
  auto* l = new QLabel(parent);
  l->setObjectName(objectName);
  l->setGeometry(geometry);
  l->setFrameShape(QFrame::Box);
  l->setLineWidth(1);
  l->setMargin(0);
  l->setIndent(1);
  l->setFont(font);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  l->setToolTip(tip);
  l->setAccessibleDescription(tip);
  return l;
}

// A window of its own over the diary: made at its first opening and deleted
// when closed; each opening brings it to the front.
template <class Window, class Connect>
Window* openOnce(QPointer<Window>& window, Diary& diary, QWidget* parent, Connect connectTo) {
  if (!window) {
    window = new Window(diary, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connectTo(window.data());
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window.data();
}

// The caption text is also what a screen reader reads; an empty label reads its tooltip.
template <class Label>
void setLabelText(Label* l, const QString& text) {
  l->setText(text);
  l->setAccessibleName(text.isEmpty() ? l->toolTip() : text);
}

}  // namespace

// Every event goes out as its signal, and the page it leaves is drawn.
template <class... Params, class... Args>
void FrmMain::forwardEvent(void (FrmMain::*signal)(Params...), Args... args) {
  (this->*signal)(args...);
  render();
}

FrmMain::FrmMain(Diary& diary, QWidget* parent) : QMainWindow(parent), diary_(diary) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Nuvelo"));
  setAccessibleName(QStringLiteral("Nuvelo"));
  setWindowIcon(programIcon());
  // One font family in the whole window: the menu bar and the buttons in the
  // page's, at the size the system gives; a second family would cost its own
  // search for the Japanese glyphs it lacks.
  setFont(diaryFont(font().pointSizeF()));
  // Fixed single border: a close box, no minimise or maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  client_ = new ClientArea(this);
  client_->setObjectName(QStringLiteral("clientArea"));
  client_->setAccessibleName(QStringLiteral("Nuvelo"));
  // The day lines' font, which they take from the page rather than each set
  // its own; the controls with another font set theirs.
  client_->setFont(diaryFont(8.25));
  client_->setFixedSize(twips(kClientWidth), twips(kClientHeight));
  client_->setAutoFillBackground(true);
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, backgroundColour());
  client_->setPalette(p);
  setCentralWidget(client_);

  tray_ = new DiaryTray(diary_, this);
  connect(tray_, &DiaryTray::recordTodayChosen, this, &FrmMain::recordToday);
  connect(tray_, &DiaryTray::timerChosen, this, &FrmMain::openTimer);
  connect(tray_, &DiaryTray::quitChosen, this, [this] { forwardEvent(&FrmMain::menuChosen, MenuItem::Quit); });
  // A recording changes today's minutes in the icon's tooltip.
  connect(this, &FrmMain::pageDrawn, tray_, &DiaryTray::refresh);
  loginStart_ = new LoginStart(diary_, this);
  themes_ = std::make_unique<ThemeSwitch>();
  buildMenus();
  buildControls();
  render();
  focusStartLine();

  todayRefresh_ = new QTimer(this);
  todayRefresh_->setSingleShot(true);
  connect(todayRefresh_, &QTimer::timeout, this, [this] {
    refreshToday();
    armTodayRefresh();
  });
  armTodayRefresh();

  // The menu bar sits above the client area; the frame size follows from both.
  adjustSize();
  setFixedSize(sizeHint());
  // Placed by its inner geometry, so the frame does not shift the client area.
  setGeometry(QRect(QPoint(twips(kClientLeft), twips(kClientTop) - client_->y()), size()));
  fit_ = std::make_unique<PageFit>(client_);
  fitScreen();
}

FrmMain::~FrmMain() = default;

void FrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!followsScreen_ && windowHandle()) {
    connect(windowHandle(), &QWindow::screenChanged, this, &FrmMain::fitScreen);
    followsScreen_ = true;
  }
  // Only a shown window knows its frame.
  fitScreen();
}

void FrmMain::fitScreen() {
  const QScreen* s = screen();
  if (!s || !fit_) return;
  const QRect available = s->availableGeometry();
  const QSize extra = frameGeometry().size() - client_->size();
  const double factor = fitFactor(fit_->builtSize(), extra, available.size());
  if (factor != fit_->factor()) {
    fit_->apply(factor);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(sizeHint());
  }
  // A page drawn smaller is drawn for this screen, so it goes wholly onto it.
  const QRect frame = frameGeometry();
  if (factor < 1.0 && !available.contains(frame)) {
    const int x =
        std::clamp(frame.x(), available.left(), std::max(available.left(), available.right() + 1 - frame.width()));
    const int y =
        std::clamp(frame.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    move(x, y);
  }
}

void FrmMain::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("menuBar"));
  bar->setAccessibleName(QStringLiteral("menuBar"));

  QMenu* mmenu = bar->addMenu(QStringLiteral("ﾒﾆｭｰ(&M)"));
  mmenu->setObjectName(QStringLiteral("Mmenu"));
  mmenu->setAccessibleName(QStringLiteral("ﾒﾆｭｰ"));
  mmenu->menuAction()->setObjectName(QStringLiteral("Mmenu"));
  const auto addItem = [&](const MenuItem item, const char* text) {
    QAction* a = mmenu->addAction(QString::fromUtf8(text));
    a->setObjectName(arrayName("Menumenu", static_cast<int>(item)));
    connect(a, &QAction::triggered, this, [this, item] { forwardEvent(&FrmMain::menuChosen, item); });
  };
  // Items without an index in the Menumenu(n) array carry names of their own.
  const auto addNamed = [&](const char* objectName, const char* text) {
    QAction* a = mmenu->addAction(QString::fromUtf8(text));
    a->setObjectName(QLatin1String(objectName));
    return a;
  };
  addItem(MenuItem::CumulativeTotals, "累計(&R)");
  QAction* progress = addNamed("mnuProgress", "推移(&G)");
  progress->setToolTip(QStringLiteral("記録の推移"));
  connect(progress, &QAction::triggered, this, &FrmMain::openProgress);
  connect(addNamed("mnuThisMonth", "今月(&T)"), &QAction::triggered, this, [this] {
    forwardEvent(&FrmMain::thisMonthChosen);
    focusStartLine();
  });
  connect(addNamed("mnuSearch", "検索(&F)"), &QAction::triggered, this, &FrmMain::openSearch);
  connect(addNamed("mnuTimer", "唱題ﾀｲﾏｰ(&C)"), &QAction::triggered, this, &FrmMain::openTimer);
  // Modal; a restore may have changed every year, so an open 記録の推移 is opened afresh.
  connect(addNamed("mnuBackup", "バックアップ(&B)…"), &QAction::triggered, this, [this] {
    if (openBackupWindow(diary_, this) && progress_) {
      ProgressWindow* stale = progress_;
      progress_ = nullptr;
      stale->close();
      openProgress();
    }
    render();
  });
  // Its check mark is the diary's mode, set by render(); a click only asks for the other one.
  holidaysByLaw_ = addNamed("mnuHolidaysByLaw", "祝日を法律どおりに表示(&H)");
  holidaysByLaw_->setCheckable(true);
  connect(holidaysByLaw_, &QAction::triggered, this, [this](bool checked) {
    forwardEvent(&FrmMain::holidayModeChosen, checked ? HolidayMode::Law : HolidayMode::Table);
  });
  startAtThisMonth_ = addNamed("mnuStartAtThisMonth", "起動時は今月を表示(&O)");
  startAtThisMonth_->setCheckable(true);
  connect(startAtThisMonth_, &QAction::triggered, this, [this](bool checked) {
    forwardEvent(&FrmMain::startMonthChosen, checked ? StartMonth::Today : StartMonth::Setting);
  });
  darkTheme_ = addNamed("mnuDarkTheme", "暗い配色(&D)");
  darkTheme_->setCheckable(true);
  connect(darkTheme_, &QAction::triggered, this,
          [this](bool checked) { forwardEvent(&FrmMain::themeChosen, checked ? Theme::Dark : Theme::Light); });
  mmenu->addAction(tray_->showOption());
  mmenu->addAction(tray_->remindOption());
  mmenu->addAction(loginStart_->action());
  addItem(MenuItem::Settings, "設定(&S)");
  addItem(MenuItem::Quit, "終了(&X)");

  QMenu* hmenu = bar->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  hmenu->setObjectName(QStringLiteral("Hmenu"));
  hmenu->setAccessibleName(QStringLiteral("ﾍﾙﾌﾟ"));
  hmenu->menuAction()->setObjectName(QStringLiteral("Hmenu"));
  QAction* version = hmenu->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
  version->setObjectName(arrayName("Versionmenu", 2));
  connect(version, &QAction::triggered, this, [this] { forwardEvent(&FrmMain::aboutChosen); });

  // A menu is a window of its own and takes no font from this one.
  for (QMenu* m : {mmenu, hmenu}) m->setFont(font());
}

void FrmMain::buildControls() {
  QWidget* c = client_;

  // The raised rule under the menu bar: grey on top, white below.
  ruleLine(c, arrayName("Line1", 1), QColor(128, 128, 128), 0, 9360, 0, 1);
  ruleLine(c, arrayName("Line1", 0), QColor(255, 255, 255), 0, 9360, 15, 2);

  lblYYYYMM_ = boxLabel(c, QStringLiteral("lblYYYYMM"), twipsRect(480, 240, 2295, 375), QColor(255, 255, 128),
                        diaryFont(14.25, true), QStringLiteral("表示年月"));
  lblYYYYMM_->setAlignment(Qt::AlignCenter);

  const QString captions[] = {QStringLiteral("▲"), QStringLiteral("▽")};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(captions[i], c);
    b->setFont(font());  // the window's, not the page's
    name(b, arrayName("cmdTime", i), captions[i]);
    b->setGeometry(twipsRect(2880, i == 0 ? 120 : 360, 375, 255));
    b->setFocusPolicy(Qt::StrongFocus);  // a click leaves the focus on the button, as a key press does
    const Step step = i == 0 ? Step::Next : Step::Previous;
    connect(b, &QPushButton::clicked, this, [this, step] { forwardEvent(&FrmMain::monthStepped, step); });
    cmdTime_[static_cast<std::size_t>(i)] = b;
  }

  lblTukiKeiTime_ = boxLabel(c, QStringLiteral("lblTukiKeiTime"), twipsRect(4320, 240, 1797, 255),
                             QColor(224, 224, 224), diaryFont(9.75), QStringLiteral("月単位の合計唱題時間"));
  lblTukiKeiTime_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblTukiKeiHen_ = boxLabel(c, QStringLiteral("lblTukiKeiHen"), twipsRect(6240, 240, 1721, 255), QColor(224, 224, 224),
                            diaryFont(9.75), QStringLiteral("月単位の合計唱題量"));
  lblTukiKeiHen_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  struct Tag {
    const char* name;
    QColor colour;
    int left;
    QString tip;
  };
  const Tag tags[] = {
      {"Label3", kBlue, 8172, QStringLiteral("最新版 https://nuvelo.example.org/")},
      {"Label4", kYellow, 8415, QStringLiteral("ご意見、ご感想はPelrinまで")},
      {"Label5", kRed, 8642, QStringLiteral("E-Mail nuvelo@example.org")},
  };
  for (const Tag& t : tags) {
    QLabel* l = colourBlock(c, QLatin1String(t.name), t.colour, twipsRect(t.left, 120, 255, 375), t.tip);
    l->setToolTip(t.tip);
    l->setAccessibleDescription(t.tip);
  }

  for (int d = 1; d <= 31; ++d) {
    auto* l = new DayLabel(d, c);  // no background of its own: the window shows through
    l->setObjectName(arrayName("lblDay", d));
    const int left = d <= 15 ? kLeftColumn : kRightColumn;
    const int row = d <= 15 ? d - 1 : d - 16;
    l->setGeometry(twipsRect(left, kDayTop + kDayStep * row, kDayWidth, kDayHeight));
    connect(l, &DayLabel::pressed, this, &FrmMain::pressLine);
    connect(l, &DayLabel::moved, this, [this](int day, DayKey key) {
      if (const auto to = movedDay(diary_.page, day, key)) dayLabel(*to)->setFocus(Qt::OtherFocusReason);
    });
    days_[static_cast<std::size_t>(d)] = l;
  }

  // Tab goes ▲, ▽, then the day lines in day order.
  setTabOrder(cmdTime_[0], cmdTime_[1]);
  QWidget* previous = cmdTime_[1];
  for (int d = 1; d <= 31; ++d) {
    setTabOrder(previous, days_[static_cast<std::size_t>(d)]);
    previous = days_[static_cast<std::size_t>(d)];
  }
}

void FrmMain::pressLine(int day) {
  forwardEvent(&FrmMain::dayPressed, day);
  dayLabel(day)->setFocus(Qt::OtherFocusReason);  // back on the line just recorded
}

// The tray's 今日を記録: this month, then today's line pressed.
void FrmMain::recordToday() {
  forwardEvent(&FrmMain::thisMonthChosen);
  for (int d = 1; d <= 31; ++d) {
    if (diary_.page.day(d).today) {
      pressLine(d);
      return;
    }
  }
  focusStartLine();
}

void FrmMain::focusStartLine() {
  int line = 1;
  for (int d = 1; d <= 31; ++d)
    if (diary_.page.day(d).today) line = d;
  dayLabel(line)->setFocus(Qt::OtherFocusReason);
}

// Drawn only when the mark moved: nothing else on the page follows the date.
void FrmMain::refreshToday() {
  const auto marks = [this] {
    std::array<bool, 32> today{};
    for (int d = 1; d <= 31; ++d) today[static_cast<std::size_t>(d)] = diary_.page.day(d).today;
    return today;
  };
  const std::array<bool, 32> before = marks();
  markToday(diary_);
  if (marks() != before) render();
}

int FrmMain::msecsToTodayRefresh() const {
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
  // A second past midnight, so that the local date has surely turned.
  return static_cast<int>(std::clamp<qint64>(now.msecsTo(midnight) + 1000, 1000, 25LL * 3600 * 1000));
}

void FrmMain::armTodayRefresh() { todayRefresh_->start(msecsToTodayRefresh()); }

void FrmMain::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & ~(Qt::KeypadModifier)) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_PageUp:
      forwardEvent(&FrmMain::monthStepped, Step::Previous);
      break;
    case Qt::Key_PageDown:
      forwardEvent(&FrmMain::monthStepped, Step::Next);
      break;
    case Qt::Key_Home:
      forwardEvent(&FrmMain::thisMonthChosen);
      break;
    default:
      QMainWindow::keyPressEvent(event);
      return;
  }
  focusStartLine();
}

void FrmMain::openTimer() {
  if (!timer_) {
    timer_ = new TimerWindow(diary_, this);
    connect(timer_, &TimerWindow::recordChosen, this, &FrmMain::recordTimedTime);
    connect(timer_, &TimerWindow::closing, this, &FrmMain::mayCloseTimer);
  }
  timer_->refresh();
  timer_->show();
  timer_->raise();
  timer_->activateWindow();
}

void FrmMain::recordTimedTime() {
  const std::optional<Date> day = diary_.timer.day();
  forwardEvent(&FrmMain::timerRecordChosen);
  if (day && dayLabel(day->day())->isVisible()) dayLabel(day->day())->setFocus(Qt::OtherFocusReason);
}

bool FrmMain::mayCloseTimer() {
  const std::optional<Date> day = diary_.timer.day();
  forwardEvent(&FrmMain::timerClosing);
  if (day && !diary_.timer.day() && dayLabel(day->day())->isVisible())
    dayLabel(day->day())->setFocus(Qt::OtherFocusReason);
  if (timer_) timer_->refresh();
  return !diary_.timer.hasTime();
}

// A timer does not count time asleep, so after a night suspended it would be
// late: coming back to the window reads today again.
void FrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && todayRefresh_) {
    refreshToday();
    armTodayRefresh();
  }
}

void FrmMain::closeEvent(QCloseEvent* event) {
  // While the icon is in the tray the close box only hides the window; 終了 still ends the diary.
  if (!diary_.mainWindowClosed && tray_->hideWindow()) {
    event->ignore();
    return;
  }
  if (!mayCloseTimer()) {
    diary_.mainWindowClosed = false;  // it stays open
    event->ignore();
    return;
  }
  if (timer_) timer_->hide();
  if (progress_) progress_->close();
  if (search_) search_->close();
  tray_->windowClosing();
  event->accept();
}

void FrmMain::openProgress() {
  openOnce(progress_, diary_, this,
           [this](ProgressWindow* w) { connect(w, &ProgressWindow::monthShown, this, &FrmMain::render); });
}

ProgressWindow* FrmMain::progressWindow() const { return progress_.data(); }

void FrmMain::openSearch() {
  openOnce(search_, diary_, this,
           [this](SearchWindow* w) { connect(w, &SearchWindow::dayShown, this, &FrmMain::showFoundDay); })
      ->box()
      ->setFocus(Qt::OtherFocusReason);
}

SearchWindow* FrmMain::searchWindow() const { return search_.data(); }

// The search has shown the day's month: the page drawn and the focus on the day; the search stays open.
void FrmMain::showFoundDay(int day) {
  render();
  tray_->showWindow();
  if (dayLabel(day)->isVisible()) dayLabel(day)->setFocus(Qt::OtherFocusReason);
}

FrmMain::ShownPage FrmMain::pageToShow() const {
  const MonthPage& page = diary_.page;
  ShownPage shown{textOf(page.caption), textOf(page.totalTime), textOf(page.totalRepetitions)};
  for (int d = 1; d <= 31; ++d) {
    const PageDay& day = page.day(d);
    shown.lines[static_cast<std::size_t>(d)] = {day.written ? toQString(dayLineText(d, day)) : QString(),
                                                lineColour(day.colour, themes_->shown()), day.visible, day.today,
                                                day.written ? toQString(dayDescription(day)) : QString()};
  }
  return shown;
}

// ▲ / ▽ stop at the diary's first and last months; the tooltip says why.
void FrmMain::enableSteps() {
  struct StepButton {
    Step step;
    QString tip, endTip, said;  // said: what a reader hears for the arrow
  };
  const StepButton buttons[] = {
      {Step::Next, QStringLiteral("次月度へ"), QStringLiteral("%1年12月より先の月は表示できません").arg(kLastDiaryYear),
       QStringLiteral("次の月")},
      {Step::Previous, QStringLiteral("前月度へ"),
       QStringLiteral("%1年1月より前の月は表示できません").arg(kFirstDiaryYear), QStringLiteral("前の月")}};
  const std::optional<YearMonth>& shown = diary_.state.yearMonth;
  for (std::size_t i = 0; i < 2; ++i) {
    QPushButton* b = cmdTime_.at(i);
    // With no month shown a press reports that; only an end stops it.
    const bool can = !shown || shown->canStep(buttons[i].step);
    b->setEnabled(can);
    const QString& tip = can ? buttons[i].tip : buttons[i].endTip;
    b->setToolTip(tip);
    b->setAccessibleDescription(can ? buttons[i].said : QStringLiteral("%1（%2）").arg(buttons[i].said, tip));
  }
}

void FrmMain::render() {
  // A click on a checkable item has already moved its mark; the diary's options say where it belongs.
  holidaysByLaw_->setChecked(diary_.state.options.holidays == HolidayMode::Law);
  startAtThisMonth_->setChecked(diary_.state.options.start == StartMonth::Today);
  darkTheme_->setChecked(diary_.state.options.theme == Theme::Dark);
  if (themes_->apply(diary_.state.options.theme)) colourPage(client_, themes_->shown());
  enableSteps();
  ShownPage page = pageToShow();
  // A box or dialog opening in the middle of an event asks for the page too; drawn once, it stays.
  if (shown_ == page) return;
  setLabelText(lblYYYYMM_, page.caption);
  setLabelText(lblTukiKeiTime_, page.totalTime);
  setLabelText(lblTukiKeiHen_, page.totalRepetitions);
  for (int d = 1; d <= 31; ++d) {
    DayLabel* l = days_[static_cast<std::size_t>(d)];
    const ShownLine& line = page.lines[static_cast<std::size_t>(d)];
    setLabelText(l, line.text);
    l->setTextColour(line.colour);
    l->setVisible(line.visible);
    l->setToday(line.today);
    l->setAccessibleDescription(line.description);
  }
  shown_ = std::move(page);
  emit pageDrawn();
}

}  // namespace nuvelo::ui
