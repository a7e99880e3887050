#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "diary/month_page.h"
#include "progress_window/progress_window.h"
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

QColor lineColour(LineColour c) {
  switch (c) {
    case LineColour::Red:
      return QColor(255, 0, 0);
    case LineColour::Blue:
      return QColor(0, 0, 255);
    case LineColour::Black:
      break;
  }
  return QColor(0, 0, 0);
}

// The design-time texts, shown only where a page build never reached.
const QString kSampleCaption = QStringLiteral("1998年12月度");
const QString kSampleLine = QStringLiteral(" 1 月 120分 13000編 あいうえおかきくけこさしすせそた");
const QString kSampleTotalTime = QStringLiteral("月計 999時間 59分");
const QString kSampleTotalRepetitions = QStringLiteral("月計100000偏");

QString textOr(const std::optional<std::u32string>& text, const QString& sample) {
  return text ? toQString(*text) : sample;
}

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

// The caption text is also what a screen reader reads.
void setLabelText(QLabel* l, const QString& text) {
  l->setText(text);
  l->setAccessibleName(text);
}

// Three adjacent blocks, blue, yellow and red: the program's emblem.

}  // namespace

void DayLabel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit pressed(day_);
}

void DayLabel::setTextColour(const QColor& c) {
  if (c == textColour_) return;
  textColour_ = c;
  update();
}

// A style draws a label's border in its text colour; a Sunday's border stays black.
void DayLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawFrame(&p);
  p.setFont(font());
  p.setPen(textColour_);
  p.drawText(contentsRect().adjusted(std::max(indent(), 0), 0, 0, 0), static_cast<int>(alignment()), text());
}

FrmMain::Handlers FrmMain::defaultHandlers() {
  return Handlers{
      [](Diary& d, int day) { pressDay(d, day); },
      [](Diary& d, Step step) { stepMonth(d, step); },
      [](Diary& d, MenuItem item) { chooseMenuItem(d, item); },
      [](Diary& d) { openAbout(d); },
  };
}

FrmMain::FrmMain(Diary& diary, Handlers handlers, QWidget* parent)
    : QMainWindow(parent), diary_(diary), handlers_(std::move(handlers)) {
  const Handlers defaults = defaultHandlers();
  if (!handlers_.dayPress) handlers_.dayPress = defaults.dayPress;
  if (!handlers_.monthStep) handlers_.monthStep = defaults.monthStep;
  if (!handlers_.menu) handlers_.menu = defaults.menu;
  if (!handlers_.about) handlers_.about = defaults.about;

  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Nuvelo"));
  setAccessibleName(QStringLiteral("Nuvelo"));
  setWindowIcon(programIcon());
  // Fixed single border: a close box, no minimise or maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("clientArea"));
  client_->setAccessibleName(QStringLiteral("Nuvelo"));
  client_->setFixedSize(twips(kClientWidth), twips(kClientHeight));
  client_->setAutoFillBackground(true);
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, backgroundColour());
  client_->setPalette(p);
  setCentralWidget(client_);

  buildMenus();
  buildControls();
  render();

  // The menu bar sits above the client area; the frame size follows from both.
  adjustSize();
  setFixedSize(sizeHint());
  // Placed by its inner geometry, so the frame does not shift the client area.
  setGeometry(QRect(QPoint(twips(kClientLeft), twips(kClientTop) - client_->y()), size()));
}

void FrmMain::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("menuBar"));
  bar->setAccessibleName(QStringLiteral("menuBar"));

  QMenu* mmenu = bar->addMenu(QStringLiteral("ﾒﾆｭｰ(&M)"));
  mmenu->setObjectName(QStringLiteral("Mmenu"));
  mmenu->setAccessibleName(QStringLiteral("ﾒﾆｭｰ"));
  mmenu->menuAction()->setObjectName(QStringLiteral("Mmenu"));
  const struct {
    const char* text;
    MenuItem item;
  } items[] = {
      {"累計(&R)", MenuItem::CumulativeTotals}, {"設定(&S)", MenuItem::Settings}, {"終了(&X)", MenuItem::Quit}};
  for (const auto& entry : items) {
    QAction* a = mmenu->addAction(QString::fromUtf8(entry.text));
    a->setObjectName(arrayName("Menumenu", static_cast<int>(entry.item)));
    const MenuItem item = entry.item;
    connect(a, &QAction::triggered, this, [this, item] { forward([&] { handlers_.menu(diary_, item); }); });
  }
  // 推移 comes right after 累計, whatever follows it.
  const QList<QAction*> actions = mmenu->actions();
  const QString totals = arrayName("Menumenu", static_cast<int>(MenuItem::CumulativeTotals));
  const auto after =
      std::find_if(actions.begin(), actions.end(), [&](QAction* a) { return a->objectName() == totals; });
  auto* progress = new QAction(QStringLiteral("推移(&G)"), mmenu);
  progress->setObjectName(QStringLiteral("mnuProgress"));
  progress->setToolTip(QStringLiteral("記録の推移"));
  mmenu->insertAction(after != actions.end() && after + 1 != actions.end() ? *(after + 1) : nullptr, progress);
  connect(progress, &QAction::triggered, this, &FrmMain::openProgress);

  QMenu* hmenu = bar->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  hmenu->setObjectName(QStringLiteral("Hmenu"));
  hmenu->setAccessibleName(QStringLiteral("ﾍﾙﾌﾟ"));
  hmenu->menuAction()->setObjectName(QStringLiteral("Hmenu"));
  QAction* version = hmenu->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
  version->setObjectName(arrayName("Versionmenu", 2));
  connect(version, &QAction::triggered, this, [this] { forward([&] { handlers_.about(diary_); }); });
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
  const QString tips[] = {QStringLiteral("次月度へ"), QStringLiteral("前月度へ")};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(captions[i], c);
    name(b, arrayName("cmdTime", i), captions[i]);
    b->setGeometry(twipsRect(2880, i == 0 ? 120 : 360, 375, 255));
    b->setToolTip(tips[i]);
    b->setAccessibleDescription(tips[i]);
    b->setFocusPolicy(Qt::TabFocus);
    const Step step = i == 0 ? Step::Next : Step::Previous;
    connect(b, &QPushButton::clicked, this, [this, step] { forward([&] { handlers_.monthStep(diary_, step); }); });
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

  const QFont dayFont = diaryFont(8.25);
  for (int d = 1; d <= 31; ++d) {
    auto* l = new DayLabel(d, c);
    l->setObjectName(arrayName("lblDay", d));
    const int left = d <= 15 ? kLeftColumn : kRightColumn;
    const int row = d <= 15 ? d - 1 : d - 16;
    l->setGeometry(twipsRect(left, kDayTop + kDayStep * row, kDayWidth, kDayHeight));
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    l->setMargin(0);
    l->setIndent(1);
    l->setFont(dayFont);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setAutoFillBackground(false);  // transparent: the window shows through
    l->setTextFormat(Qt::PlainText);
    connect(l, &DayLabel::pressed, this, [this](int day) { forward([&] { handlers_.dayPress(diary_, day); }); });
    days_[static_cast<std::size_t>(d)] = l;
  }
}

void FrmMain::openProgress() {
  if (!progress_) {
    progress_ = new ProgressWindow(
        diary_, [this] { render(); }, this);
    progress_->setAttribute(Qt::WA_DeleteOnClose);
  }
  progress_->show();
  progress_->raise();
  progress_->activateWindow();
}

ProgressWindow* FrmMain::progressWindow() const { return progress_.data(); }

void FrmMain::closeEvent(QCloseEvent* event) {
  if (progress_) progress_->close();
  QMainWindow::closeEvent(event);
}

// The page is drawn again after every event, and an open 記録の推移 follows
// recordings and a changed rate.
template <class F>
void FrmMain::forward(F&& call) {
  call();
  render();
  if (progress_) progress_->refresh();
}

void FrmMain::render() {
  const MonthPage& page = diary_.page;
  setLabelText(lblYYYYMM_, textOr(page.caption, kSampleCaption));
  setLabelText(lblTukiKeiTime_, textOr(page.totalTime, kSampleTotalTime));
  setLabelText(lblTukiKeiHen_, textOr(page.totalRepetitions, kSampleTotalRepetitions));
  for (int d = 1; d <= 31; ++d) {
    DayLabel* l = days_[static_cast<std::size_t>(d)];
    const PageDay& day = page.day(d);
    setLabelText(l, day.written ? toQString(dayLineText(d, day)) : kSampleLine);
    l->setTextColour(lineColour(day.colour));
    l->setVisible(day.visible);
  }
}

}  // namespace nuvelo::ui
